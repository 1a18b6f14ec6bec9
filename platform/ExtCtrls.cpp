/*
 * Panels paint their frame as concentric 1-pixel rings: the outer bevel, then BorderWidth rings in
 * Color, then the inner bevel. They then fill what lies inside and draw the caption over it.
 * Changing a bevel or the border width realigns the children, since AlignRect insets the client
 * area by the same widths, and then repaints. An alignment change only repaints.
 */
#include "ExtCtrls.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Saturate.h"

const TEnumInfo kPanelBevelNames{{"bvNone", "bvLowered", "bvRaised"}};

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

void DrawFrameRings(TCanvas& canvas, std::int64_t first, std::int64_t count, TColor topLeft, TColor bottomRight,
                    int width, int height) {
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  // A negative count draws nothing, and distances at max(width, height) or beyond are cut off, so
  // a huge count costs nothing.
  const std::int64_t to = std::min<std::int64_t>(first + std::max<std::int64_t>(count, 0), std::max(width, height));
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
  // Sorted by start, the ranges are walked in order, and done skips what an earlier range already
  // covered, so no ring is drawn twice. For width 100 and a clip from column 0 to 10, the column
  // ranges are 0 to 10 and 90 to 100; ring 95 has its right side on column 4.
  std::sort(ranges.begin(), ranges.end());
  std::int64_t done = from;  // the rings before this one are drawn or need not be
  for (const auto& [lo, hi] : ranges)
    for (std::int64_t d = std::max(lo, done); d < std::min(hi, to); ++d, done = d)
      DrawFrameRing(canvas, static_cast<int>(d), topLeft, bottomRight, width, height);
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
  // Keeps the current position and gives the default size of 185 by 41.
  SetBounds(Left(), Top(), 185, 41);
  SetColor(clBtnFace);
}

void TCustomPanel::FrameChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value) {
  FBevelInner = value;
  FrameChanged();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value) {
  FBevelOuter = value;
  FrameChanged();
}

void TCustomPanel::SetBevelWidth(int value) {
  FBevelWidth = value;
  FrameChanged();
}

void TCustomPanel::SetBorderWidth(int value) {
  FBorderWidth = value;
  FrameChanged();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

TRect TCustomPanel::AlignRect() const {
  // Summed in 64 bits and saturated, so large widths cannot overflow the int edges.
  std::int64_t inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  TRect r = ClientRect();
  return {SaturateToInt(r.Left + inset), SaturateToInt(r.Top + inset), SaturateToInt(r.Right - inset),
          SaturateToInt(r.Bottom - inset)};
}

bool TCustomPanel::Opaque() const {
  const int bevel = std::max(FBevelWidth, 0);
  // Negative widths count as 0 here, as Paint's group lambda treats them. With a raised outer
  // bevel of width 2 and a border of 3, rings is 5, and the panel is opaque when both client sides
  // are at least 10.
  const int rings = (FBevelOuter != bvNone ? bevel : 0) + std::max(FBorderWidth, 0) + (FBevelInner != bvNone ? bevel : 0);
  return 2 * static_cast<long long>(rings) <= std::min(ClientWidth(), ClientHeight());
}

void TCustomPanel::Paint() {
  TCanvas& canvas = *Canvas();
  const int w = ClientWidth();
  const int h = ClientHeight();
  // The distance of the next ring; each group starts where the previous one stopped.
  std::int64_t rings = 0;
  auto group = [&](int count, TColor light, TColor dark) {
    DrawFrameRings(canvas, rings, count, light, dark, w, h);
    rings += std::max(count, 0);
  };
  auto bevel = [&](TPanelBevel kind) {
    if (kind == bvNone) return;
    group(FBevelWidth, kind == bvRaised ? clBtnHighlight : clBtnShadow, kind == bvRaised ? clBtnShadow : clBtnHighlight);
  };
  bevel(FBevelOuter);
  group(FBorderWidth, Color(), Color());
  bevel(FBevelInner);

  // Rings beyond the larger side leave no interior at all, however many there are.
  const int d = static_cast<int>(std::min<std::int64_t>(rings, std::max({w, h, 0})));
  TRect interior{d, d, w - d, h - d};
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(interior);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->Assign(Font());

  if (Text().empty()) return;
  int tw = canvas.TextWidth(Text());
  int th = canvas.TextHeight(Text());
  // In an interior 100 wide, a centred caption 40 wide starts 30 pixels in. Right-justified text
  // starts left of the interior when the caption is wider than it.
  int x = FAlignment == taLeftJustify    ? interior.Left
          : FAlignment == taRightJustify ? interior.Right - tw
                                         : interior.Left + (interior.Width() - tw) / 2;
  int y = interior.Top + (interior.Height() - th) / 2;
  canvas.TextRect(interior, x, y, Text());
}

const TClassInfo& TCustomPanel::StaticClassInfo() {
  static const TClassInfo info("TCustomPanel", &TCustomControl::StaticClassInfo(), {});
  return info;
}
