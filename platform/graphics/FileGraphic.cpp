/*
 * Builds a picture from an encoded PNG, JPEG or icon file by decoding it into pixels, which the
 * TFileGraphic keeps next to the file bytes. The constructor strips opacity from the drawable copy
 * and keeps a second copy with alpha only when some pixel is not fully opaque.
 */
#include "FileGraphic.h"

#include <algorithm>

#include "Icon.h"
#include "Jpeg.h"
#include "Png.h"

namespace {

// Icons are copied row by row because IconImage holds its pixels packed, Width per row, while
// Surface gives each row through Row(y). A kind outside the switch throws.
Surface Decoded(TFileGraphicKind kind, const TBytes& file) {
  switch (kind) {
    case TFileGraphicKind::Png:
      return DecodePng(file);
    case TFileGraphicKind::Jpeg:
      return DecodeJpeg(file);
    case TFileGraphicKind::Icon: {
      IconImage icon = ReadIcon(file);
      Surface pixels(icon.Width, icon.Height);
      for (int y = 0; y < icon.Height; ++y)
        std::copy_n(icon.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * icon.Width, icon.Width, pixels.Row(y));
      return pixels;
    }
  }
  throw EInvalidGraphic("Unknown kind of picture");
}

}  // namespace

TFileGraphic::TFileGraphic(TFileGraphicKind kind, TBytes file) : FKind(kind), FFile(std::move(file)) {
  // A JPEG has no opacity; the decoders of the others give it in the top byte.
  Surface pixels = Decoded(kind, FFile);
  // A copy is made so that FPixels can lose its alpha while pixels keeps it for FWithAlpha.
  FPixels = pixels;
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x) {
      std::uint32_t& pixel = FPixels.Row(y)[x];
      // JPEG top bytes are ignored, so a JPEG never counts as translucent.
      if (kind != TFileGraphicKind::Jpeg && pixel >> 24 != 0xFF) FTranslucent = true;
      pixel &= 0xFFFFFF;
    }
  if (FTranslucent) FWithAlpha = std::move(pixels);
}
