#pragma once
// What the demo tests share: the demo window read from its embedded description, its headless
// render, and where each panel's caption band ends.

#include <memory>

#include "Canvas.h"
#include "DemoForm.h"

// The window as the program makes it, read once per test binary from its resource TFORM1.
inline TForm1& DemoWindow() {
  static std::unique_ptr<TForm1> form = std::make_unique<TForm1>(nullptr);
  return *form;
}

inline const Surface& DemoRender() {
  static const Surface pixels = DemoWindow().Render();
  return pixels;
}

// A control's client (0, 0) in the window's client coordinates.
inline TPoint WindowOrigin(const TControl& control) {
  TPoint p;
  for (const TControl* c = &control; c->Parent(); c = c->Parent()) p = {p.X + c->Left(), p.Y + c->Top()};
  return p;
}

inline std::uint32_t WindowPixel(const TControl& control, int x, int y) {
  TPoint o = WindowOrigin(control);
  return DemoRender().Pixel(o.X + x, o.Y + y);
}

// The first divider line of a panel with the default frame (inset 1, one bevel pixel, no
// border band), as the caption painter measures its font.
inline int DividerAt(TMurvane& panel) {
  Surface scratch(1, 1);
  TCanvas canvas;
  canvas.Bind(&scratch, {0, 0}, scratch.Bounds());
  canvas.Font()->Assign(panel.Font());
  const int d = 1, B = panel.ClientHeight() - 1 - d;
  const int h = canvas.TextHeight(panel.Caption());
  int W = 5;
  for (char c : panel.Caption()) W = std::max(W, canvas.TextWidth(AnsiString(1, c)));
  W += 10;
  switch (panel.CaptionBorder()) {
    case cbTop:
      return d + h + 5;
    case cbBottom:
      return B - h - 4 - 2;
    case cbLeft:
      return d + W + 4;
    case cbRight:
      return panel.ClientWidth() - d - W - 4;
    default:
      return -1;
  }
}
