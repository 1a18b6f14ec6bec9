// The verbs on form descriptions: convert, print, resave, palette.

#include <cstdio>

#include "Forms.h"
#include "MrvForm.h"
#include "Streaming.h"
#include "TypInfo.h"

namespace {

enum class TTarget { Text, BinaryFile, Stream };

// --to text, binary (a description file, behind the resource header) or stream (bare, as
// a program's resource holds it).
TTarget ParseTarget(const TArgs& args, std::size_t at) {
  // Reads args[at] and args[at + 1] without a bound check, because each caller has already fixed
  // the count (4 for convert, and 4 for resave with --to); for "--to stream IN OUT" at 0 this
  // gives Stream.
  if (args[at] != "--to") throw EUsage("expected --to text, binary or stream, got \"" + args[at] + "\"");
  const AnsiString& to = args[at + 1];
  if (to == "text") return TTarget::Text;
  if (to == "binary") return TTarget::BinaryFile;
  if (to == "stream") return TTarget::Stream;
  throw EUsage("--to takes text, binary or stream, not \"" + to + "\"");
}

// Text never gets here, since both callers write text on a branch of their own, so every other
// target is File.
TBinaryForm BinaryFormOf(TTarget target) { return target == TTarget::Stream ? TBinaryForm::Stream : TBinaryForm::File; }

void WriteBytes(const AnsiString& path, const TBytes& bytes) { WriteOutputFile(path, bytes.data(), bytes.size()); }
void WriteText(const AnsiString& path, const AnsiString& text) { WriteOutputFile(path, text.data(), text.size()); }

}  // namespace

int ConvertVerb(const TArgs& given) {
  // A copy, because TakeOption erases what it takes; --lines is taken before the count check, so
  // "--to binary --lines MAP IN OUT" still counts 4.
  TArgs args = given;
  const std::optional<AnsiString> linesPath = TakeOption(args, "--lines");
  ExpectArgumentCount(args, 4);
  TTarget to = ParseTarget(args, 0);
  const AnsiString& in = args[2];
  TBytes input = ReadInputFile(in);
  if (to == TTarget::Text) {
    if (linesPath) throw EUsage("--lines goes with a binary output");
    WriteText(args[3], FromFile(in, [&](const auto& origin) { return FormDescriptionToText(input, origin); }));
    return 0;
  }
  // The line map is named after the input and handed to the binary conversion; it is written after
  // the output, and only when --lines was given.
  TLineMap lines{in, {}};
  WriteBytes(args[3], FromFile(in, [&](const auto& origin) {
               return FormDescriptionToBinary(input, BinaryFormOf(to), origin, &lines);
             }));
  if (linesPath) WriteText(*linesPath, WriteLineMap(lines));
  return 0;
}

// Through the components and the writer, as a program that saves its form does: only what
// the platform's classes hold and store comes out. Without --to, in the input's form.
int ResaveVerb(const TArgs& args) {
  if (args.size() != 2 && args.size() != 4)
    throw EUsage("expected 2 arguments, or 4 with --to, got " + IntToStr(static_cast<long long>(args.size())));
  TBytes input = ReadInputFile(args[0]);
  // Here the --to pair comes after IN OUT; without it, a binary input comes out as a binary file
  // and any other input as text.
  TTarget to = args.size() == 4                 ? ParseTarget(args, 2)
               : IsBinaryFormDescription(input) ? TTarget::BinaryFile
                                                : TTarget::Text;
  // Read with a default TReadTolerance, the same one render uses without --skip-unknown.
  std::unique_ptr<TForm> form =
      FromFile(args[0], [&](const auto& origin) { return TForm::CreateFromDescription(input, {}, origin); });
  if (to == TTarget::Text)
    WriteText(args[1], WriteComponentText(*form));
  else
    WriteBytes(args[1], WriteComponentBinary(*form, BinaryFormOf(to)));
  return 0;
}

int PrintVerb(const TArgs& args) {
  ExpectArgumentCount(args, 1);
  TBytes input = ReadInputFile(args[0]);
  AnsiString text = FromFile(args[0], [&](const auto& origin) { return FormDescriptionToText(input, origin); });
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Status 1 when stdout cannot be flushed, so a failed write is not reported as success.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

int PaletteVerb(const TArgs& args) {
  ExpectArgumentCount(args, 0);
  // One line per registered page with its classes in order, as in "Page: TA TB".
  for (const TPalettePage& page : RegisteredComponents()) {
    AnsiString line = page.Page + ":";
    for (const TClassInfo* c : page.Classes) line += " " + c->Name();
    std::printf("%s\n", line.c_str());
  }
  return 0;
}
