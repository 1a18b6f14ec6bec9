// What `mrvform view FORM` shows once a save that cannot be read follows a good one, for the
// end-to-end test to compare its window with:
//   view_expected FORM BROKEN OUT.png
// reads FORM as the view does, saves BROKEN over it, reads it again, and writes the view's
// pixels as PNG: the good form at its own size with the banner of the problems over it.

#include <cstdio>

#include "FormView.h"
#include "MrvForm.h"
#include "Png.h"
#include "ProblemBanner.h"
#include "Screen.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: view_expected FORM BROKEN OUT.png\n", stderr);
    return 2;
  }
  try {
    TFormView view(argv[1]);
    if (!view.Reload()) throw Exception(FormatProblem(view.Problems().front()));
    const TBytes broken = ReadRegularFile(argv[2], kMaxInputBytes);
    WriteFileAtomically(argv[1], broken.data(), broken.size());
    if (view.Reload() || view.Problems().empty()) throw Exception("the broken form reads");
    Surface pixels = view.Paint(view.Form()->ClientWidth(), view.Form()->ClientHeight());
    DrawProblemBanner(pixels, view.Problems(), Screen->PixelsPerInch());
    WritePng(pixels, argv[3]);
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "view_expected: %s\n", e.Message().c_str());
    return 1;
  }
}
