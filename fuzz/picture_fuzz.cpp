// Arbitrary bytes as a picture's stored Data (a class name, then that class's data: BMP, PNG,
// JPEG or icon). Whatever reads must write back the same bytes and give its pixels; anything
// else must be refused with EInvalidGraphic and leave the picture it had.

#include <cstdint>
#include <cstdlib>

#include "FuzzBudget.h"
#include "Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TBytes input(data, data + size);
  TPicture picture;
  try {
    TMemoryStream in(input);
    picture.ReadData(in);
  } catch (const EInvalidGraphic&) {
    if (picture.Graphic()) std::abort();
    return 0;
  }
  TMemoryStream out;
  picture.WriteData(out);
  if (picture.Graphic() ? out.Bytes() != input : !out.Bytes().empty()) std::abort();
  if (const TGraphic* graphic = picture.Graphic()) {
    const Surface& pixels = graphic->DrawSurface();
    if (pixels.Width() != graphic->Width() || pixels.Height() != graphic->Height()) std::abort();
    const Surface* translucent = picture.Translucent();
    if (translucent && (translucent->Width() != pixels.Width() || translucent->Height() != pixels.Height()))
      std::abort();
  }
  return 0;
}
