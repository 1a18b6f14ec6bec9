// What the verbs share: reading inputs, writing outputs, and taking the command line apart.

#include "MrvForm.h"

#include <algorithm>

#include "Screen.h"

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
  auto option = std::find(args.begin(), args.end(), AnsiString(name));
  if (option == args.end()) return std::nullopt;
  if (args.end() - option < 2) throw EUsage(AnsiString(name) + " takes a value");
  AnsiString value = option[1];
  args.erase(option, option + 2);
  return value;
}

TArgs TakeDensityOption(TArgs args) {
  auto option = std::find(args.begin(), args.end(), AnsiString("--dpi"));
  if (option == args.end()) return args;
  if (args.end() - option < 2) throw EUsage("--dpi takes a number of pixels per inch");
  try {
    Screen->SetPixelsPerInch(ParsePixelsPerInch(option[1], "--dpi"));
  } catch (const EConvertError& e) {
    throw EUsage(e.Message());
  }
  args.erase(option, option + 2);
  return args;
}
