#include "ExtCtrls.h"

#include <algorithm>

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

void TCustomPanel::SetAlignment(TAlignment value) {
  FAlignment = value;
  Invalidate();
}

TRect TCustomPanel::AlignRect() const {
  int inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  TRect r = ClientRect();
  return {r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset};
}

bool TCustomPanel::Opaque() const {
  const int bevel = std::max(FBevelWidth, 0);
  const int rings = (FBevelOuter != bvNone ? bevel : 0) + std::max(FBorderWidth, 0) + (FBevelInner != bvNone ? bevel : 0);
  return 2 * static_cast<long long>(rings) <= std::min(ClientWidth(), ClientHeight());
}

void TCustomPanel::Paint() {
  TCanvas& canvas = *Canvas();
  const int w = ClientWidth();
  const int h = ClientHeight();
  int d = 0;
  auto bevel = [&](TPanelBevel kind) {
    if (kind == bvNone) return;
    TColor light = kind == bvRaised ? clBtnHighlight : clBtnShadow;
    TColor dark = kind == bvRaised ? clBtnShadow : clBtnHighlight;
    for (int i = 0; i < FBevelWidth; ++i) DrawFrameRing(canvas, d++, light, dark, w, h);
  };
  bevel(FBevelOuter);
  for (int i = 0; i < FBorderWidth; ++i) DrawFrameRing(canvas, d++, Color(), Color(), w, h);
  bevel(FBevelInner);

  TRect interior{d, d, w - d, h - d};
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(interior);
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->Assign(Font());

  if (Text().empty()) return;
  int tw = canvas.TextWidth(Text());
  int th = canvas.TextHeight(Text());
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
