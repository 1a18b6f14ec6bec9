/*
 * Keeps the arguments main recorded and converts between argument lists and one-string command
 * lines. AppendQuoted adds backslashes only where SplitCommandLine would read them before a quote,
 * so splitting a quoted line gives back the arguments it was made from.
 */
#include "CommandLine.h"

#include <cstddef>

namespace {

// A function-local static exists from its first use, even when SetParams runs before other statics
// are initialised.
std::vector<AnsiString>& Params() {
  static std::vector<AnsiString> params;
  return params;
}

bool NeedsQuotes(const AnsiString& argument) {
  // An empty argument is quoted so that splitting does not lose it.
  return argument.empty() || argument.find_first_of(" \t") != AnsiString::npos;
}

void AppendQuoted(AnsiString& line, const AnsiString& argument) {
  const bool quoted = NeedsQuotes(argument);
  if (quoted) line += '"';
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
    } else if (c == '"') {
      // The backslashes are already in line; this doubles them and adds one for the quote: a\"b is
      // written a\\\"b, and splitting reads three backslashes and a quote as one backslash and a
      // literal quote.
      line.append(backslashes + 1, '\\');
      backslashes = 0;
    } else {
      backslashes = 0;
    }
    line += c;
  }
  if (quoted) {
    // The closing quote must not be read as escaped by the argument's last backslashes.
    line.append(backslashes, '\\');
    line += '"';
  }
}

}  // namespace

void SetParams(int argc, const char* const* argv) {
  Params().clear();
  // A null argv records nothing; a null entry becomes an empty string.
  for (int i = 0; argv && i < argc; ++i) Params().emplace_back(argv[i] ? argv[i] : "");
}

// argv[0] is not counted.
int ParamCount() { return Params().empty() ? 0 : static_cast<int>(Params().size()) - 1; }

AnsiString ParamStr(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Params().size()) return {};
  return Params()[static_cast<std::size_t>(index)];
}

AnsiString QuoteCommandLine(const std::vector<AnsiString>& arguments) {
  AnsiString line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    AppendQuoted(line, arguments[i]);
  }
  return line;
}

std::vector<AnsiString> SplitCommandLine(const AnsiString& commandLine) {
  std::vector<AnsiString> arguments;
  AnsiString current;
  bool inArgument = false;
  bool quoting = false;
  std::size_t i = 0;
  while (i < commandLine.size()) {
    const char c = commandLine[i];
    if (!quoting && (c == ' ' || c == '\t')) {
      if (inArgument) arguments.push_back(std::move(current));
      current.clear();
      inArgument = false;
      ++i;
      continue;
    }
    // Set even for a lone "" pair, so an empty quoted argument is still pushed.
    inArgument = true;
    if (c == '\\') {
      std::size_t backslashes = 0;
      for (; i < commandLine.size() && commandLine[i] == '\\'; ++i) ++backslashes;
      if (i < commandLine.size() && commandLine[i] == '"') {
        // Four backslashes then a quote give two backslashes and leave the quote to toggle
        // quoting; three give one backslash and a literal quote.
        current.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          current += '"';
          ++i;
        }
      } else {
        current.append(backslashes, '\\');
      }
      continue;
    }
    if (c == '"')
      quoting = !quoting;
    else
      current += c;
    ++i;
  }
  if (inArgument) arguments.push_back(std::move(current));
  return arguments;
}
