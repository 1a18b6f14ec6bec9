#include "PanelFrame.h"

#include <algorithm>
#include <array>
#include <utility>

RingColors BevelColors(TPanelBevel bevel) {
  if (bevel == bvRaised) return {clBtnHighlight, clBtnShadow};
  return {clBtnShadow, clBtnHighlight};
}

namespace {

std::int64_t BevelRings(TPanelBevel bevel, int width) { return bevel != bvNone ? width : 0; }

// The groups one right inside the other, from the client edges inward.
FrameRings Nested(std::int64_t outer, std::int64_t band, std::int64_t inner) {
  return {{0, outer}, {outer, band}, {outer + band, inner}};
}

}  // namespace

std::int64_t PanelFrame::FullInset() const {
  return BevelRings(Outer, BevelWidth) + BorderWidth + BevelRings(Inner, BevelWidth);
}

FrameRings PanelFrame::Stock() const {
  const int bevel = std::max(BevelWidth, 0);
  return Nested(BevelRings(Outer, bevel), std::max(BorderWidth, 0), BevelRings(Inner, bevel));
}

FrameRings PanelFrame::BandBetweenBevels() const {
  const bool framed = Outer != bvNone && Inner != bvNone;
  return Nested(BevelRings(Outer, BevelWidth), framed ? BorderWidth : 0, BevelRings(Inner, BevelWidth));
}

void DrawFrameRing(TCanvas& canvas, int d, TColor topLeft, TColor bottomRight, int width, int height) {
  int right = width - 1 - d;
  int bottom = height - 1 - d;
  canvas.Pen()->SetColor(topLeft);
  canvas.MoveTo(d, bottom);
  canvas.LineTo(d, d);
  canvas.LineTo(right, d);
  canvas.Pen()->SetColor(bottomRight);
  canvas.LineTo(right, bottom);
  canvas.LineTo(d, bottom);
}

void DrawFrameRings(TCanvas& canvas, const RingGroup& group, RingColors colors, int width, int height) {
  const std::int64_t from = std::max<std::int64_t>(group.First, 0);
  const std::int64_t to =
      std::min<std::int64_t>(group.First + std::max<std::int64_t>(group.Count, 0), std::max(width, height));
  if (from >= to) return;
  // Ring d lies on columns d and width - 1 - d and rows d and height - 1 - d, so only the
  // distances that put one of them inside the clip can change a pixel: four ranges, each
  // no longer than the clip is wide or high.
  const TRect clip = canvas.ClipRect();
  std::array<std::pair<std::int64_t, std::int64_t>, 4> ranges{{
      {clip.Left, clip.Right},
      {std::int64_t{width} - clip.Right, std::int64_t{width} - clip.Left},
      {clip.Top, clip.Bottom},
      {std::int64_t{height} - clip.Bottom, std::int64_t{height} - clip.Top},
  }};
  std::sort(ranges.begin(), ranges.end());
  std::int64_t done = from;  // the rings before this one are drawn or need not be
  for (const auto& [lo, hi] : ranges)
    for (std::int64_t d = std::max(lo, done); d < std::min(hi, to); ++d, done = d)
      DrawFrameRing(canvas, static_cast<int>(d), colors.TopLeft, colors.BottomRight, width, height);
}
