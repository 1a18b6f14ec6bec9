// mrvform render [--dpi N] FORM OUT.png: the root form's client area as its window shows it,
// on the desktop's screen or on one of N pixels per inch.

#include <algorithm>

#include "Forms.h"
#include "MrvForm.h"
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
  const TArgs args = TakeDensityOption(given);
  ExpectArgumentCount(args, 2);
  std::unique_ptr<TForm> form;
  try {
    form = TForm::CreateFromDescription(ReadInputFile(args[0]));
  } catch (const Exception& e) {
    throw Exception(args[0] + ": " + e.Message());
  }
  WritePng(form->Render(), args[1]);
  return 0;
}
