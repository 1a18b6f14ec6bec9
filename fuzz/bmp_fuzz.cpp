// Arbitrary bytes as a BMP file and as a resource DIB. Whatever decodes must encode, and read
// back to the same rows; anything else must be refused with EInvalidGraphic.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  for (bool dib : {false, true}) {
    try {
      Bmp::Image image = dib ? Bmp::DecodeDib(input) : Bmp::Decode(input);
      // An RLE stream of a few bytes may stand for 2^28 pixels; encoding them would only
      // spend the run's time copying.
      if (static_cast<std::int64_t>(image.Width) * image.Height > (1 << 22)) continue;
      if (Bmp::Decode(Bmp::Encode(image)).Rows != image.Rows) std::abort();
      // Colours the table lacks go to their nearest entry, so only the run itself is checked.
      Bmp::SetPixels(image, Bmp::ToSurface(image));
    } catch (const EInvalidGraphic&) {
    }
  }
  return 0;
}
