#pragma once
// A panel's frame: from the client edges inward the outer bevel, the border band in the
// panel's colour and the inner bevel, each a group of one-pixel rings; their colours, where
// each group lies and how far in the frame reaches.

#include <cstdint>

#include "Canvas.h"
#include "Colors.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

// The colours of a ring: its left and top sides, then its right and bottom sides.
struct RingColors {
  TColor TopLeft;
  TColor BottomRight;
};

// A raised bevel is lit on its top and left sides, a lowered one on its bottom and right.
RingColors BevelColors(TPanelBevel bevel);

// Count rings at distances First, First + 1, ... from the client edges.
struct RingGroup {
  std::int64_t First = 0;
  std::int64_t Count = 0;
};

// Where a frame's three groups lie; what is inside them starts at Inset.
struct FrameRings {
  RingGroup OuterBevel;
  RingGroup BorderBand;
  RingGroup InnerBevel;
  std::int64_t Inset() const { return InnerBevel.First + InnerBevel.Count; }
};

// The frame a panel's bevel and border properties describe. Sums are 64-bit, so no value of
// the int properties overflows them.
struct PanelFrame {
  TPanelBevel Outer = bvRaised;
  TPanelBevel Inner = bvNone;
  int BevelWidth = 1;
  int BorderWidth = 0;

  // Each bevel there is and the band, at the widths the properties give, negative ones too.
  std::int64_t FullInset() const;
  // As the stock panel paints them: each group right inside the one before it, none narrower
  // than nothing.
  FrameRings Stock() const;
  // The band only between two bevels, every width as given: without an outer bevel the inner
  // one lies at the client edges.
  FrameRings BandBetweenBevels() const;
};

// One 1-pixel ring at distance d from the edges of a width × height client area: the left
// side upward from the bottom-left corner, the top to the right in topLeft, then the right
// side downward and the bottom back to the left in bottomRight. No line paints its end
// point, so each outline pixel is painted once; nothing is clamped.
void DrawFrameRing(TCanvas& canvas, int d, TColor topLeft, TColor bottomRight, int width, int height);
// The rings of group; none when its count is not above 0. Only those that reach into the
// canvas's clip are drawn, so a frame costs what the clip shows of it: a ring at a negative
// distance, or at max(width, height) or beyond, lies wholly outside the client area.
void DrawFrameRings(TCanvas& canvas, const RingGroup& group, RingColors colors, int width, int height);
