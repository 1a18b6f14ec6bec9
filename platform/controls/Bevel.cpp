/*
 * Draws TBevel's box, frame or two-pixel line in two button colours chosen by Style, and publishes
 * Shape and Style along with two TControl properties. The setters repaint only on a real change.
 */
#include "Bevel.h"

namespace {

// The names follow the enumerators' order, so an ordinal indexes its own name.
const TEnumInfo kBevelShapeNames{
    {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"}};
const TEnumInfo kBevelStyleNames{{"bsLowered", "bsRaised"}};

void Line(TCanvas& canvas, TColor color, int x0, int y0, int x1, int y1) {
  canvas.Pen()->SetColor(color);
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
}

// Up the left side from the bottom-left corner and along the top in topLeft, then down the
// right side and back along the bottom in bottomRight; each line leaves out its end point.
void BevelRect(TCanvas& canvas, const TRect& r, TColor topLeft, TColor bottomRight) {
  // Each LineTo continues from the last end point in the current pen colour, so the top edge takes
  // topLeft and the bottom edge takes bottomRight.
  Line(canvas, topLeft, r.Left, r.Bottom, r.Left, r.Top);
  canvas.LineTo(r.Right, r.Top);
  Line(canvas, bottomRight, r.Right, r.Top, r.Right, r.Bottom);
  canvas.LineTo(r.Left, r.Bottom);
}

}  // namespace

// A new bevel starts 50 by 50.
TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape value) {
  if (FShape == value) return;
  FShape = value;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& canvas = *Canvas();
  // Lowered puts the shadow on the top and left and the highlight on the bottom and right; raised
  // swaps them.
  const TColor first = FStyle == bsLowered ? clBtnShadow : clBtnHighlight;
  const TColor second = FStyle == bsLowered ? clBtnHighlight : clBtnShadow;
  const int w = Width(), h = Height();
  switch (FShape) {
    case bsBox:
      // w - 1 and h - 1 are the last pixel column and row of a w by h control.
      BevelRect(canvas, {0, 0, w - 1, h - 1}, first, second);
      break;
    case bsFrame:
      // The second colour's ring is drawn first, so the first colour's ring covers it where the
      // two meet.
      BevelRect(canvas, {1, 1, w - 1, h - 1}, second, second);
      BevelRect(canvas, {0, 0, w - 2, h - 2}, first, first);
      break;
    case bsTopLine:
      // Lines run to w or h, and because the end point is left out, they stop at the last pixel.
      Line(canvas, first, 0, 0, w, 0);
      Line(canvas, second, 0, 1, w, 1);
      break;
    case bsBottomLine:
      Line(canvas, first, 0, h - 2, w, h - 2);
      Line(canvas, second, 0, h - 1, w, h - 1);
      break;
    case bsLeftLine:
      Line(canvas, first, 0, 0, 0, h);
      Line(canvas, second, 1, 0, 1, h);
      break;
    case bsRightLine:
      Line(canvas, first, w - 2, 0, w - 2, h);
      Line(canvas, second, w - 1, 0, w - 1, h);
      break;
    case bsSpacer:
      break;
  }
}

const TClassInfo& TBevel::StaticClassInfo() {
  using P = TBevel;
  // Align and Visible use TControl's accessors, and the factory lets a description create a TBevel
  // by name.
  static const TClassInfo info(
      "TBevel", &TControl::StaticClassInfo(),
      {Prop::Enumeration<TControl>("Align", kAlignNames, alNone, &TControl::Align, &TControl::SetAlign),
       Prop::Enumeration<P>("Shape", kBevelShapeNames, bsBox, &P::Shape, &P::SetShape),
       Prop::Enumeration<P>("Style", kBevelStyleNames, bsLowered, &P::Style, &P::SetStyle),
       Prop::Boolean<TControl>("Visible", true, &TControl::Visible, &TControl::SetVisible)},
      [](TComponent* owner) -> TComponent* { return new TBevel(owner); });
  return info;
}
