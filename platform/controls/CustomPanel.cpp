/*
 * Paints a panel as rings of outer bevel, border band and inner bevel around a filled interior,
 * with the caption centred vertically. The rings' inset also shrinks AlignRect, so the bevel and
 * border-width setters go through FrameChanged, which realigns children and repaints. Border style
 * and alignment move nothing and only repaint. The name tables, event rows and class info describe
 * the panel to the class system.
 */
#include "CustomPanel.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Saturate.h"

const TEnumInfo kPanelBevelNames{{"bvNone", "bvLowered", "bvRaised"}};
const TEnumInfo kPanelBorderStyleNames{{"bsNone", "bsSingle"}};

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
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

void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  FBorderStyle = value;
  Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

TRect TCustomPanel::AlignRect() const {
  // Computed in 64 bits and saturated back, so a huge inset gives an inverted rectangle instead of
  // overflowing int.
  const std::int64_t inset = Frame().FullInset();
  TRect r = ClientRect();
  return {SaturateToInt(r.Left + inset), SaturateToInt(r.Top + inset), SaturateToInt(r.Right - inset),
          SaturateToInt(r.Bottom - inset)};
}

// Opaque only while twice the stock inset fits in the smaller client side; a panel too small for
// its frame claims nothing, so its parent still paints behind it.
bool TCustomPanel::Opaque() const { return 2 * Frame().Stock().Inset() <= std::min(ClientWidth(), ClientHeight()); }

void TCustomPanel::Paint() {
  TCanvas& canvas = *Canvas();
  const int w = ClientWidth();
  const int h = ClientHeight();
  const FrameRings rings = Frame().Stock();
  DrawFrameRings(canvas, rings.OuterBevel, BevelColors(FBevelOuter), w, h);
  DrawFrameRings(canvas, rings.BorderBand, {Color(), Color()}, w, h);
  DrawFrameRings(canvas, rings.InnerBevel, BevelColors(FBevelInner), w, h);

  // Rings beyond the larger side leave no interior at all, however many there are.
  const int d = static_cast<int>(std::min<std::int64_t>(rings.Inset(), std::max({w, h, 0})));
  // 185 by 41 with inset 2 gives the interior 2, 2, 183, 39.
  TRect interior{d, d, w - d, h - d};
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(interior);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->Assign(Font());

  // The classic single border lies outside the client area; here it takes the outermost ring
  // rather than moving the frame in.
  if (FBorderStyle == bsSingle) DrawFrameRing(canvas, 0, clWindowFrame, clWindowFrame, w, h);
  if (Text().empty()) return;
  int tw = canvas.TextWidth(Text());
  int th = canvas.TextHeight(Text());
  // Centring text 41 wide in an interior 181 wide gives x = interior.Left + 70.
  int x = FAlignment == taLeftJustify    ? interior.Left
          : FAlignment == taRightJustify ? interior.Right - tw
                                         : interior.Left + (interior.Width() - tw) / 2;
  int y = interior.Top + (interior.Height() - th) / 2;
  canvas.TextRect(interior, x, y, Text());
}

std::vector<TPropInfo> WithPanelEvents(std::vector<TPropInfo> rows) {
  using P = TCustomPanel;
  // The panel's rows go after the caller's rows, in this order.
  for (TPropInfo& row : std::vector<TPropInfo>{
           Prop::Event<P>("OnClick", &P::OnClick), Prop::Event<P>("OnDblClick", &P::OnDblClick),
           Prop::Event<P>("OnEnter", &P::OnEnter), Prop::Event<P>("OnExit", &P::OnExit),
           Prop::Event<P>("OnMouseDown", &P::OnMouseDown), Prop::Event<P>("OnMouseEnter", &P::OnMouseEnter),
           Prop::Event<P>("OnMouseLeave", &P::OnMouseLeave), Prop::Event<P>("OnMouseMove", &P::OnMouseMove),
           Prop::Event<P>("OnMouseUp", &P::OnMouseUp), Prop::Event<P>("OnResize", &P::OnResize)})
    rows.push_back(std::move(row));
  return rows;
}

const TClassInfo& TCustomPanel::StaticClassInfo() {
  // Built on the first call, with TCustomControl's info as its parent and no rows of its own.
  static const TClassInfo info("TCustomPanel", &TCustomControl::StaticClassInfo(), {});
  return info;
}
