#pragma once
// TFileGraphic: a picture that is the file it came from (PNG, JPEG or icon), decoded once.
// It keeps the file's bytes, so that what is written back is what was read.

#include <cstdint>

#include "Graphic.h"
#include "Surface.h"
#include "SysUtils.h"

enum class TFileGraphicKind { Png, Jpeg, Icon };

class TFileGraphic : public TGraphic {
 public:
  // Decodes file as a picture of that kind: EInvalidGraphic, saying why, when it is not one.
  // An icon shows its image for 32 × 32 pixels, or the nearest.
  TFileGraphic(TFileGraphicKind kind, TBytes file);

  int Width() const override { return FPixels.Width(); }
  int Height() const override { return FPixels.Height(); }
  bool Empty() const override { return FPixels.Empty(); }
  // The colours, without their opacity.
  const Surface& DrawSurface() const override { return FPixels; }
  // Pixels 0xAARRGGBB where some pixel is not wholly opaque (alpha, an icon's mask); null
  // where every pixel is.
  const Surface* Translucent() const { return FTranslucent ? &FWithAlpha : nullptr; }

  TFileGraphicKind Kind() const { return FKind; }
  const TBytes& File() const { return FFile; }

 private:
  TFileGraphicKind FKind;
  TBytes FFile;
  Surface FPixels;
  Surface FWithAlpha;
  bool FTranslucent = false;
};
