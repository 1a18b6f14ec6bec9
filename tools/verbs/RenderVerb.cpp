// mrvform render [--dpi N] [--skip-unknown] FORM OUT.png: the root form's client area as its
// window shows it, on the desktop's screen or on one of N pixels per inch.

#include <algorithm>
#include <cstdio>

#include "Forms.h"
#include "MissingPictures.h"
#include "MrvForm.h"
#include "Placeholder.h"
#include "Png.h"

int RenderVerb(const TArgs& given) {
  TArgs files = TakeDensityOption(given);
  bool skipUnknown = std::erase(files, AnsiString("--skip-unknown")) > 0;
  ExpectArgumentCount(files, 2);
  TSkipUnknown skipper;
  const TBytes input = ReadInputFile(files[0]);
  bool missed = false;
  std::unique_ptr<TForm> form = FromFile(files[0], [&](const auto& origin) {
    const TFileMisses misses;
    std::unique_ptr<TForm> read =
        TForm::CreateFromDescription(input, skipUnknown ? skipper.Tolerance() : TReadTolerance{}, origin);
    missed = misses.Any();
    return read;
  });
  for (const AnsiString& name : skipper.Skipped())
    std::fprintf(stderr, "mrvform render: skipped %s\n", TextToUtf8(name).c_str());
  // Drawn without it, as a program shows the form: the status stays 0.
  if (missed)
    for (const TProblem& p : MissingPictures(files[0]))
      std::fprintf(stderr, "%s\n", TextToUtf8(FormatProblem(p)).c_str());
  WritePng(form->Render(), files[1]);
  return 0;
}
