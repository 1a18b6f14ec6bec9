// mrvform render [--dpi N] [--skip-unknown] FORM OUT.png: the root form's client area as its
// window shows it, on the desktop's screen or on one of N pixels per inch.

#include <algorithm>
#include <cstdio>

#include "Forms.h"
#include "MrvForm.h"
#include "Placeholder.h"
#include "Png.h"

int RenderVerb(const TArgs& given) {
  TArgs files = TakeDensityOption(given);
  bool skipUnknown = std::erase(files, AnsiString("--skip-unknown")) > 0;
  ExpectArgumentCount(files, 2);
  TSkipUnknown skipper;
  const TBytes input = ReadInputFile(files[0]);
  std::unique_ptr<TForm> form = FromFile(files[0], [&](const auto& origin) {
    return TForm::CreateFromDescription(input, skipUnknown ? skipper.Tolerance() : TReadTolerance{}, origin);
  });
  for (const AnsiString& name : skipper.Skipped()) std::fprintf(stderr, "mrvform render: skipped %s\n", TextToUtf8(name).c_str());
  WritePng(form->Render(), files[1]);
  return 0;
}
