// Builds a panel in code, gives it a picture and a caption, and paints it into a PNG file.

#include <cstdio>

#include <murvane/Murvane.h>
#include <murvane/Png.h>

int main(int argc, char** argv) {
  // Exactly one argument, the output path; a wrong count returns 2, kept apart from the 1 that a
  // failure below returns.
  if (argc != 2) {
    std::fprintf(stderr, "usage: panel_example OUT.png\n");
    return 2;
  }
  try {
    // With no owner the panel is the program's to free; on the stack, it goes when the try block
    // ends.
    TMurvane panel(nullptr);
    panel.SetBounds(0, 0, 240, 120);
    panel.SetCaption("Made in code");
    panel.SetCaptionType(ctRaised);
    panel.SetFGColor(clBlack);
    panel.SetBGColor(clYellow);
    panel.Font()->SetName("Arial");
    panel.Font()->SetHeight(-16);

    TBitmap picture;
    picture.SetSize(32, 32);
    TCanvas* canvas = picture.Canvas();
    canvas->Brush()->SetColor(RGB(220, 230, 240));
    canvas->FillRect(Rect(0, 0, 32, 32));
    canvas->Pen()->SetColor(RGB(180, 195, 215));
    canvas->MoveTo(0, 31);
    // Runs from the bottom-left corner, one step past (31, 0) at the top right.
    canvas->LineTo(32, -1);
    panel.SetBitmap(&picture);

    // 240 by 120, the size SetBounds gave, so the whole panel fits.
    Surface surface(panel.Width(), panel.Height());
    panel.PaintTo(surface, {0, 0}, surface.Bounds());
    WritePng(surface, argv[1]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "panel_example: %s\n", e.Message().c_str());
    return 1;
  }
  return 0;
}
