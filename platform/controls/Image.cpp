#include "Image.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner), FPicture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  FPicture->SetOnChange([this] { PictureChanged(); });
}

TImage::~TImage() = default;

void TImage::Set(bool& field, bool value) {
  if (field == value) return;
  field = value;
  Invalidate();
}

void TImage::SetCenter(bool value) { Set(FCenter, value); }
void TImage::SetStretch(bool value) { Set(FStretch, value); }
void TImage::SetProportional(bool value) { Set(FProportional, value); }
void TImage::SetTransparent(bool value) { Set(FTransparent, value); }

void TImage::SetAutoSize(bool value) {
  if (FAutoSize == value) return;
  FAutoSize = value;
  AdjustBounds();
}

void TImage::Loaded() {
  // The picture's size wins over the stored bounds, scaled with the form or not.
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TImage::PictureChanged() {
  AdjustBounds();
  Invalidate();
}

void TImage::AdjustBounds() {
  if (!FAutoSize || Loading() || (Owner() && Owner()->Loading())) return;
  if (ComponentState() & csDestroying) return;
  if (FPicture->Width() > 0 && FPicture->Height() > 0) SetBounds(Left(), Top(), FPicture->Width(), FPicture->Height());
}

// The picture's own size, unless Stretch, or Proportional with a picture larger than the
// image, scales it: Proportional fits it to the width or to the height, whichever leaves the
// other within the image, its other side rounded down. Center then moves it by half of what
// is left over, rounded towards zero.
TRect TImage::DestRect() const {
  std::int64_t w = FPicture->Width(), h = FPicture->Height();
  const std::int64_t cw = ClientWidth(), ch = ClientHeight();
  if (FStretch || (FProportional && (w > cw || h > ch))) {
    if (FProportional && w > 0 && h > 0) {
      // Exact integer arithmetic: cw * h / w is the height at the client's width.
      if (w > h) {
        std::int64_t fitted = cw * h / w;
        if (fitted > ch) {
          w = ch * w / h;
          h = ch;
        } else {
          w = cw;
          h = fitted;
        }
      } else {
        std::int64_t fitted = ch * w / h;
        if (fitted > cw) {
          h = cw * h / w;
          w = cw;
        } else {
          w = fitted;
          h = ch;
        }
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  std::int64_t left = 0, top = 0;
  if (FCenter) {
    left = (cw - w) / 2;
    top = (ch - h) / 2;
  }
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + w), static_cast<int>(top + h)};
}

void TImage::Paint() {
  const TGraphic* graphic = FPicture->Graphic();
  if (!graphic || graphic->Empty()) return;
  TCanvas& canvas = *Canvas();
  const TRect place = DestRect();
  if (const Surface* translucent = FPicture->Translucent()) {
    canvas.StretchDrawBlended(place, *translucent);
  } else if (FTransparent && dynamic_cast<const TBitmap*>(graphic)) {
    const Surface& pixels = graphic->DrawSurface();
    canvas.StretchDrawKeyed(place, *graphic, PixelToColor(pixels.Pixel(0, pixels.Height() - 1)));
  } else {
    canvas.StretchDraw(place, graphic);
  }
}

const TClassInfo& TImage::StaticClassInfo() {
  static const TClassInfo info(
      "TImage", &TControl::StaticClassInfo(),
      WithMouseEvents({Prop::Enumeration<TControl>("Align", kAlignNames, alNone, &TControl::Align, &TControl::SetAlign),
       Prop::Boolean<TImage>("AutoSize", false, &TImage::AutoSize, &TImage::SetAutoSize),
       Prop::Boolean<TImage>("Center", false, &TImage::Center, &TImage::SetCenter),
       Prop::Boolean<TControl>("Enabled", true, &TControl::Enabled, &TControl::SetEnabled),
       Prop::Object<TImage>("Picture", &TImage::Picture),
       Prop::Boolean<TImage>("Proportional", false, &TImage::Proportional, &TImage::SetProportional),
       Prop::Boolean<TImage>("Stretch", false, &TImage::Stretch, &TImage::SetStretch),
       Prop::Boolean<TImage>("Transparent", false, &TImage::Transparent, &TImage::SetTransparent),
       Prop::Boolean<TControl>("Visible", true, &TControl::Visible, &TControl::SetVisible)}),
      [](TComponent* owner) -> TComponent* { return new TImage(owner); });
  return info;
}
