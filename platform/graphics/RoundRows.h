#pragma once
// The rows of a rectangle with rounded corners: which pixels of each row it covers, and which
// of those are its 1-pixel outline. A rectangle has no rounding, an ellipse rounds all of it.

#include "Types.h"

// Pixels First..Last of one row; empty when Last < First.
struct RowRun {
  int First = 0;
  int Last = -1;
  bool Empty() const { return Last < First; }
};

// The shape within box (right and bottom excluded) whose corners are quarters of an ellipse
// of cornerWidth × cornerHeight (clamped to the box; no rounding when either is 0 or less).
// A pixel is in it when its centre lies inside or on the ellipse, in exact integer arithmetic.
class RoundRows {
 public:
  RoundRows(const TRect& box, int cornerWidth, int cornerHeight);
  // The pixels of row y the shape covers; none outside the box.
  RowRun Covered(int y) const;
  // The pixels of row y inside the outline: covered with all four neighbours covered too.
  RowRun Inside(int y) const;

 private:
  TRect FBox;
  int FCornerWidth;
  int FCornerHeight;
};
