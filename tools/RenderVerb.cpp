// mrvform render [--dpi N] [--skip-unknown] FORM OUT.png: the root form's client area as its
// window shows it, on the desktop's screen or on one of N pixels per inch.

#include <algorithm>
#include <cstdio>

#include "Forms.h"
#include "MrvForm.h"
#include "Placeholder.h"
#include "Png.h"
#include "Screen.h"

namespace {

// Takes "--dpi N" out of the arguments and sets the screen's density from it.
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

}  // namespace

int RenderVerb(const TArgs& given) {
  TArgs files = TakeDensityOption(given);
  bool skipUnknown = std::erase(files, AnsiString("--skip-unknown")) > 0;
  ExpectArgumentCount(files, 2);
  TSkipUnknown skipper;
  const TBytes input = ReadInputFile(files[0]);
  std::unique_ptr<TForm> form = FromFile(files[0], [&](const auto& origin) {
    return TForm::CreateFromDescription(input, skipUnknown ? skipper.Tolerance() : TReadTolerance{}, origin);
  });
  for (const AnsiString& name : skipper.Skipped()) std::fprintf(stderr, "mrvform render: skipped %s\n", name.c_str());
  WritePng(form->Render(), files[1]);
  return 0;
}
