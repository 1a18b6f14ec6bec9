#include "TitleBarMurvane.h"

void TTitleBarMurvane::SetBarColor(TColor value) {
  if (value == FBarColor) return;
  FBarColor = value;
  if (!Caption().empty()) Invalidate();
}

// The bar fills the caption band, where the stock painter puts the lettering, which then goes
// on top in the stock passes; the divider that follows finds FCaptionExtent where it would.
void TTitleBarMurvane::PaintCaption() {
  const CaptionPlacement place = PlaceCaption();
  TCanvas& canvas = *Canvas();
  // The brush is clear when a caption painter runs: solid for the bar, clear again for the
  // lettering, whose TextRect would fill the whole client area otherwise.
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(FBarColor);
  canvas.FillRect(place.Band);
  canvas.Brush()->SetStyle(bsClear);
  for (const CaptionPlacement::Text& text : place.Texts) DrawLettering(text.X, text.Y, text.Text);
  FCaptionExtent = place.Extent;
}

// The panel's table and one row more, and a factory, so that descriptions can name the class
// once the program registers it.
const TClassInfo& TTitleBarMurvane::StaticClassInfo() {
  using P = TTitleBarMurvane;
  static const TClassInfo info("TTitleBarMurvane", &TMurvane::StaticClassInfo(),
                               {Prop::Color<P>("BarColor", clNavy, &P::BarColor, &P::SetBarColor)},
                               [](TComponent* owner) -> TComponent* { return new TTitleBarMurvane(owner); });
  return info;
}
