// What the verbs share: reading inputs, writing outputs, and taking the command line apart.

#include "MrvForm.h"

#include <algorithm>

#include "Screen.h"

// Each input is read whole, up to kMaxInputBytes (64 MiB).
TBytes ReadInputFile(const AnsiString& path) { return ReadRegularFile(path, kMaxInputBytes); }

void WriteOutputFile(const AnsiString& path, const void* data, std::size_t size) {
  WriteFileAtomically(path, data, size);
}

void ExpectArgumentCount(const TArgs& args, std::size_t count) {
  if (args.size() != count)
    throw EUsage("expected " + IntToStr(static_cast<long long>(count)) + " argument" + (count == 1 ? "" : "s") +
                 ", got " + IntToStr(static_cast<long long>(args.size())));
}

std::optional<AnsiString> TakeOption(TArgs& args, const char* name) {
  const AnsiString joined = AnsiString(name) + "=";
  for (auto option = args.begin(); option != args.end(); ++option) {
    // A prefix test: "--format=json" yields "json" and erases one element, while "--format json"
    // erases two; only the first occurrence is taken.
    if (option->rfind(joined, 0) == 0) {
      AnsiString value = option->substr(joined.size());
      if (value.empty()) throw EUsage(AnsiString(name) + " takes a value");
      args.erase(option);
      return value;
    }
    if (*option != name) continue;
    // The name given as the last argument has no value after it.
    if (args.end() - option < 2) throw EUsage(AnsiString(name) + " takes a value");
    AnsiString value = option[1];
    args.erase(option, option + 2);
    return value;
  }
  return std::nullopt;
}

TArgs TakeDensityOption(TArgs args) {
  std::optional<AnsiString> density;
  try {
    density = TakeOption(args, "--dpi");
  } catch (const EUsage&) {
    throw EUsage("--dpi takes a number of pixels per inch");
  }
  // Without --dpi the screen's density is left as it was.
  if (!density) return args;
  try {
    Screen->SetPixelsPerInch(ParsePixelsPerInch(*density, "--dpi"));
  } catch (const EConvertError& e) {
    throw EUsage(e.Message());
  }
  return args;
}
