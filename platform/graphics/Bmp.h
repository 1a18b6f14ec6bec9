#pragma once
// The BMP codec: Windows bitmap files and the DIBs of bitmap resources.
//
// A decoded image keeps its own stored format (bits per pixel, colour table, rows and the
// header fields a writer needs), so that decoding and encoding an uncompressed file with a
// 40-byte information header gives back the same bytes. Formats the encoder cannot write
// are brought to one it can while decoding: RLE to plain indexed rows, 16 bits and bit
// fields to 24 or 32 bits. Any refusal raises EInvalidBitmap.

#include <array>
#include <cstdint>
#include <span>

#include "Surface.h"
#include "SysUtils.h"

namespace Bmp {

// What a user sees of every refusal is "Bitmap image is not valid"; the reason says which
// check refused, for tests and for whoever looks into a file.
class EInvalidBitmap : public EInvalidGraphic {
 public:
  explicit EInvalidBitmap(const char* reason) : EInvalidGraphic("Bitmap image is not valid"), FReason(reason) {}
  const char* Reason() const { return FReason; }

 private:
  const char* FReason;
};

// No image is made larger than this, whatever the program asks for.
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;

// The most pixels a decoded image may have, so that a small file cannot claim gigabytes: a
// larger one is refused before anything is allocated. It holds for every decoder of pictures
// read from files, streams, resources and icons. 64 M pixels (8192 x 8192) unless the program
// sets another, from 1 to kMaxPixels (EInvalidOperation otherwise).
constexpr std::int64_t kDefaultPixelBudget = std::int64_t{1} << 26;
std::int64_t PixelBudget();
void SetPixelBudget(std::int64_t pixels);
// Whether a decoded image of that size is within the budget.
bool WithinPixelBudget(std::int64_t width, std::int64_t height);

struct Image {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 24;  // 1, 4, 8, 24 or 32
  // Raw colour table entries as stored, 0xXXRRGGBB (X the reserved byte). Always 256 of them
  // with the unused ones black, so that any index is safe.
  std::array<std::uint32_t, 256> Palette{};
  int PaletteCount = 0;  // the entries the file holds
  // Rows top-down, each RowStride bytes with the padding as it was read.
  TBytes Rows;

  bool TopDown = false;
  bool ClrUsedZero = true;   // biClrUsed was 0, meaning "the default count"
  bool SizeImageSet = true;  // biSizeImage was filled in rather than 0
  std::int32_t XPelsPerMeter = 0;
  std::int32_t YPelsPerMeter = 0;
  std::uint32_t ClrImportant = 0;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  std::size_t Stride() const;
  std::uint8_t* Row(int y) { return Rows.data() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* Row(int y) const { return Rows.data() + static_cast<std::size_t>(y) * Stride(); }
};

// Bytes per stored row: bits rounded up to whole 32-bit words.
std::size_t RowStride(int width, int bitsPerPixel);

// A whole file, starting with the 14-byte file header.
Image Decode(std::span<const std::uint8_t> file);
// A DIB without file header, as a bitmap resource holds it: the colour table and the pixels
// follow the information header directly.
Image DecodeDib(std::span<const std::uint8_t> dib);
// The DIB of an icon's image: bottom-up and uncompressed, its header's height counting the
// colour rows and, after them, the rows of a 1-bit AND mask (1 where the icon is transparent).
// A 32-bit image may leave the mask out and rely on its alpha bytes: Mask is then empty.
struct IconDib {
  Image Colours;
  Image Mask;  // 1 bit per pixel, black for 0 and white for 1
};
IconDib DecodeIconDib(std::span<const std::uint8_t> dib);
// A file with a BITMAPINFOHEADER in the image's own format, uncompressed.
TBytes Encode(const Image& image);

// A blank (all zero) image of that size and format with the standard colour table of its
// depth: black and white, the 16 VGA colours, or a 6 x 6 x 6 cube with greys.
Image Blank(int width, int height, int bitsPerPixel);
// The 32-bit pixels of the image.
Surface ToSurface(const Image& image);
// Replaces the image's size and rows by the pixels, kept in the image's format: with a colour
// table each pixel takes the index of its colour, or of the nearest colour the table has.
void SetPixels(Image& image, const Surface& pixels);
// The same when the image's format holds every pixel's colour exactly (24 and 32 bits hold
// any, a colour table its own entries), and true; false leaves the image as it was.
bool SetPixelsExactly(Image& image, const Surface& pixels);

}  // namespace Bmp
