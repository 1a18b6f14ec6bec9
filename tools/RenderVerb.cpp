// mrvform render [--skip-unknown] FORM OUT.png: the root form's client area as its window
// shows it.

#include <algorithm>
#include <cstdio>

#include "Forms.h"
#include "MrvForm.h"
#include "Placeholder.h"
#include "Png.h"

int RenderVerb(const TArgs& args) {
  TArgs files = args;
  bool skipUnknown = std::erase(files, AnsiString("--skip-unknown")) > 0;
  ExpectArgumentCount(files, 2);
  TSkipUnknown skipper;
  std::unique_ptr<TForm> form;
  try {
    form = TForm::CreateFromDescription(ReadInputFile(files[0]), skipUnknown ? skipper.Tolerance() : TReadTolerance{});
  } catch (const Exception& e) {
    throw Exception(files[0] + ": " + e.Message());
  }
  for (const AnsiString& name : skipper.Skipped()) std::fprintf(stderr, "mrvform render: skipped %s\n", name.c_str());
  WritePng(form->Render(), files[1]);
  return 0;
}
