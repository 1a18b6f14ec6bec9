// Arbitrary bytes as a BMP file, as a resource DIB and as an icon's DIB (image and mask).
// Whatever decodes must encode, and read back to the same rows; anything else must be
// refused with EInvalidGraphic.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "Bmp.h"
#include "FuzzBudget.h"

namespace {

void RoundTrip(Bmp::Image image) {
  if (Bmp::Decode(Bmp::Encode(image)).Rows != image.Rows) std::abort();
  // Colours the table lacks go to their nearest entry, so only the run itself is checked.
  Bmp::SetPixels(image, Bmp::ToSurface(image));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  enum { kFile, kDib, kIconDib };
  for (int form : {kFile, kDib, kIconDib}) {
    try {
      if (form == kIconDib) {
        Bmp::IconDib icon = Bmp::DecodeIconDib(input);
        RoundTrip(std::move(icon.Colours));
        if (!icon.Mask.Empty()) RoundTrip(std::move(icon.Mask));
      } else {
        RoundTrip(form == kDib ? Bmp::DecodeDib(input) : Bmp::Decode(input));
      }
    } catch (const EInvalidGraphic&) {
    }
  }
  return 0;
}
