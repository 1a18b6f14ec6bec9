/*
 * Draws a shape in its bounds with its own pen and brush, and publishes it for descriptions.
 * SetShape, and any change to the pen or brush, invalidates the control. Paint then copies both
 * into the canvas, asks ShapeRect where to draw, and picks the canvas call by kind.
 */
#include "Shape.h"

#include <algorithm>

namespace {

// In the order of TShapeType's enumerators.
const TEnumInfo kShapeTypeNames{{"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"}};

bool Square(TShapeType shape) { return shape == stSquare || shape == stRoundSquare || shape == stCircle; }

}  // namespace

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  SetBounds(0, 0, 65, 65);
  // The lambdas hold this; the pen and brush are owned through unique_ptr and destroyed with the
  // control.
  FPen->OnChange = [this] { Invalidate(); };
  FBrush->OnChange = [this] { Invalidate(); };
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType value) {
  if (FShape == value) return;
  FShape = value;
  Invalidate();
}

TRect TShape::ShapeRect() const {
  // Negative sizes count as 0, so the rectangle is never inverted.
  const int w = std::max(Width(), 0), h = std::max(Height(), 0);
  if (!Square(FShape)) return {0, 0, w, h};
  const int side = std::min(w, h);
  // E.g. 101 × 60: side 60, left (101 - 60) / 2 = 20, top 0, giving {20, 0, 80, 60}.
  const int left = (w - side) / 2, top = (h - side) / 2;
  return {left, top, left + side, top + side};
}

void TShape::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.Pen()->Assign(FPen.get());
  canvas.Brush()->Assign(FBrush.get());
  const TRect r = ShapeRect();
  // E.g. an 80 × 60 rectangle gets corners 15 across.
  const int corner = std::min(r.Width(), r.Height()) / 4;
  switch (FShape) {
    case stRectangle:
    case stSquare:
      canvas.Rectangle(r);
      break;
    case stRoundRect:
    case stRoundSquare:
      canvas.RoundRect(r, corner, corner);
      break;
    case stEllipse:
    case stCircle:
      canvas.Ellipse(r);
      break;
  }
}

const TClassInfo& TShape::StaticClassInfo() {
  using P = TShape;
  static const TClassInfo info(
      "TShape", &TControl::StaticClassInfo(),
      {Prop::Enumeration<TControl>("Align", kAlignNames, alNone, &TControl::Align, &TControl::SetAlign),
       Prop::Object<P>("Brush", &P::Brush), Prop::Object<P>("Pen", &P::Pen),
       Prop::Enumeration<P>("Shape", kShapeTypeNames, stRectangle, &P::Shape, &P::SetShape),
       Prop::Boolean<TControl>("Visible", true, &TControl::Visible, &TControl::SetVisible),
       Prop::Event<TControl>("OnMouseDown", &TControl::OnMouseDown),
       Prop::Event<TControl>("OnMouseMove", &TControl::OnMouseMove),
       Prop::Event<TControl>("OnMouseUp", &TControl::OnMouseUp)},
      [](TComponent* owner) -> TComponent* { return new TShape(owner); });
  return info;
}
