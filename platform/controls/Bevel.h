#pragma once
// TBevel: a box, a frame or a line, sunk into its parent or raised out of it.

#include "GraphicControl.h"

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
 public:
  explicit TBevel(TComponent* owner);

  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle value);

  MRV_CLASS_INFO;

 protected:
  // In clBtnShadow and clBtnHighlight, the first of them on the top and left sides when
  // lowered, on the bottom and right when raised:
  //   bsBox: one ring on the bounds, the bottom-left pixel going with the left side and the
  //     top-right one with the right side;
  //   bsFrame: a ring of the second colour inset by one at the top-left, under one of the first
  //     reaching one pixel short at the bottom-right;
  //   the lines: two pixels on that side, the outer one in the first colour;
  //   bsSpacer: nothing.
  void Paint() override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};
