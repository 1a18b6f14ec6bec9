#pragma once
// TShape: a rectangle, rounded rectangle or ellipse (or their square and circle), outlined with
// its pen and filled with its brush.

#include <memory>

#include "Brush.h"
#include "GraphicControl.h"
#include "Pen.h"

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);
  ~TShape() override;

  TShapeType Shape() const { return FShape; }
  void SetShape(TShapeType value);
  // The shape's own; a change of either repaints.
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }

  // Where the outline lies (right and bottom excluded): the bounds, or for the square kinds
  // the square of the smaller side centred in them, rounded down.
  TRect ShapeRect() const;

  MRV_CLASS_INFO;

 protected:
  // The round kinds take corners of an ellipse a quarter of the smaller side across, as the
  // classic platform rounds them.
  void Paint() override;

 private:
  TShapeType FShape = stRectangle;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
};
