#pragma once
// Where the panel's painters put the tiles and the caption, in pixels from the client area's
// corner and from the inner edges of the frame; the caption tests take positions from them.

namespace MurvaneGeometry {

// The tile grid starts this far left of and above the client area's top-left corner.
constexpr int kTileShift = 2;

// From the frame's inner edge to a caption's lettering, along the border it lies on.
constexpr int kCaptionMargin = 2;
// From the frame's inner edge past a top caption's cell to its first divider line.
constexpr int kTopDividerGap = 5;
// From a bottom caption's cell up to its divider's first line, beyond two bevel widths.
constexpr int kBottomDividerGap = 4;
// A caption on the left or right border is a column as wide as its widest character, at least
// kColumnMinWidth, and kColumnPadding more; its divider lies kSideDividerGap beyond it.
constexpr int kColumnMinWidth = 5;
constexpr int kColumnPadding = 10;
constexpr int kSideDividerGap = 4;

}  // namespace MurvaneGeometry
