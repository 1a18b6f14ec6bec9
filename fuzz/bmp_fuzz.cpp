// Arbitrary bytes as a BMP file and as a resource DIB. Whatever decodes must encode, and read
// back to the same rows; anything else must be refused with EInvalidGraphic.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "Bmp.h"
#include "FuzzBudget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  for (bool dib : {false, true}) {
    try {
      Bmp::Image image = dib ? Bmp::DecodeDib(input) : Bmp::Decode(input);
      if (Bmp::Decode(Bmp::Encode(image)).Rows != image.Rows) std::abort();
      // Colours the table lacks go to their nearest entry, so only the run itself is checked.
      Bmp::SetPixels(image, Bmp::ToSurface(image));
    } catch (const EInvalidGraphic&) {
    }
  }
  return 0;
}
