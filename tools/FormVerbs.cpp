// The verbs on form descriptions: convert, print, palette.

#include <cstdio>

#include "MrvForm.h"
#include "Streaming.h"
#include "TypInfo.h"

namespace {

// What goes wrong with a description is reported with the name of its file.
template <class F>
auto FromFile(const AnsiString& path, F&& f) -> decltype(f()) {
  // Parser errors stay parser errors and every other Exception becomes a read error, each with the
  // path before its message; anything not derived from Exception passes through untouched.
  try {
    return f();
  } catch (const EParserError& e) {
    throw EParserError(path + ": " + e.Message());
  } catch (const Exception& e) {
    throw EReadError(path + ": " + e.Message());
  }
}

}  // namespace

int ConvertVerb(const TArgs& args) {
  ExpectArgumentCount(args, 4);
  // The four arguments are --to, the format, the input path and the output path, in that order.
  if (args[0] != "--to") throw EUsage("expected --to text or --to binary, got \"" + args[0] + "\"");
  const AnsiString& to = args[1];
  if (to != "text" && to != "binary") throw EUsage("--to takes text or binary, not \"" + to + "\"");
  // Read outside FromFile, so a failure to read the input is reported as it is, without the path
  // prefix.
  TBytes input = ReadInputFile(args[2]);
  if (to == "text") {
    AnsiString text = FromFile(args[2], [&] { return FormDescriptionToText(input); });
    WriteOutputFile(args[3], text.data(), text.size());
  } else {
    TBytes binary = FromFile(args[2], [&] { return FormDescriptionToBinary(input); });
    WriteOutputFile(args[3], binary.data(), binary.size());
  }
  return 0;
}

int PrintVerb(const TArgs& args) {
  ExpectArgumentCount(args, 1);
  TBytes input = ReadInputFile(args[0]);
  AnsiString text = FromFile(args[0], [&] { return FormDescriptionToText(input); });
  std::fwrite(text.data(), 1, text.size(), stdout);
  // A failed flush, such as a full disk or closed pipe, gives exit status 1 rather than an
  // exception.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int PaletteVerb(const TArgs& args) {
  ExpectArgumentCount(args, 0);
  // One line per palette page: its name, a colon, then each registered class name after a space.
  for (const TPalettePage& page : RegisteredComponents()) {
    AnsiString line = page.Page + ":";
    for (const TClassInfo* c : page.Classes) line += " " + c->Name();
    std::printf("%s\n", line.c_str());
  }
  return 0;
}
