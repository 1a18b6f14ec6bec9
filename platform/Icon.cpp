/*
 * An icon file is read by walking its directory and choosing the entry closest to the requested
 * size. That entry is decoded either as PNG through libpng's simplified API or as a DIB with its
 * AND mask, into 32-bit 0xAARRGGBB pixels with the top row first. Every byte access goes through
 * Reader::At, which checks bounds, and every failure is an EInvalidGraphic.
 */
#include "Icon.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include "Bmp.h"

namespace {

// Icons are at most 256 pixels wide and high; nothing larger is decoded, nor anything beyond
// the pictures' pixel budget.
constexpr int kMaxIconSide = 256;

bool Decodable(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxIconSide && height <= kMaxIconSide &&
         Bmp::WithinPixelBudget(width, height);
}

[[noreturn]] void Fail(const AnsiString& why) { throw EInvalidGraphic("Invalid icon: " + why); }

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  std::size_t Size() const { return FSize; }
  const std::uint8_t* At(std::size_t offset, std::size_t count, const char* what) const {
    // Written as count > FSize - offset so the check itself cannot overflow.
    if (offset > FSize || count > FSize - offset) Fail(AnsiString("the file ends inside ") + what);
    return FData + offset;
  }
  std::uint32_t U8(std::size_t offset) const { return *At(offset, 1, "a header"); }
  std::uint32_t U16(std::size_t offset) const {
    const std::uint8_t* p = At(offset, 2, "a header");
    return p[0] | (p[1] << 8);
  }
  std::uint32_t U32(std::size_t offset) const {
    const std::uint8_t* p = At(offset, 4, "a header");
    // The top byte is shifted as a uint32 because shifting a promoted int by 24 could reach the
    // sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
};

struct Entry {
  int Width;
  int Height;
  int BitCount;
  std::size_t Offset;
  std::size_t Size;
};

IconImage DecodePng(const std::uint8_t* data, std::size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) Fail(AnsiString("PNG image: ") + image.message);
  // Checked before the pixel buffer is allocated; the image is freed here because finish_read will
  // not run.
  if (!Decodable(image.width, image.height)) {
    png_image_free(&image);
    Fail("PNG image of " + IntToStr(image.width) + " x " + IntToStr(image.height) + " pixels");
  }
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  IconImage icon;
  icon.Width = static_cast<int>(image.width);
  icon.Height = static_cast<int>(image.height);
  icon.Pixels.resize(static_cast<std::size_t>(icon.Width) * icon.Height);
  if (!png_image_finish_read(&image, nullptr, icon.Pixels.data(), 0, nullptr))
    Fail(AnsiString("PNG image: ") + image.message);
  return icon;
}

IconImage DecodeDib(const Reader& in, std::size_t offset, std::size_t size) {
  Reader dib(in.At(offset, size, "the image"), size);
  std::uint32_t headerSize = dib.U32(0);
  // The colour table starts after headerSize bytes, so fields of a larger header are skipped
  // rather than read.
  if (headerSize < 40) Fail("image header of " + IntToStr(headerSize) + " bytes");
  auto width = static_cast<std::int32_t>(dib.U32(4));
  auto doubleHeight = static_cast<std::int32_t>(dib.U32(8));
  int bits = static_cast<int>(dib.U16(14));
  std::uint32_t compression = dib.U32(16);
  std::uint32_t colorsUsed = dib.U32(32);
  // The height counts the colour rows and the mask rows.
  int height = doubleHeight / 2;
  if (!Decodable(width, height))
    Fail("image of " + IntToStr(width) + " x " + IntToStr(height) + " pixels");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    Fail(IntToStr(bits) + " bits per pixel");
  if (compression != 0) Fail("compressed image");

  std::uint32_t palette[256] = {};  // missing entries stay black, so any index is safe
  std::size_t pos = headerSize;
  if (bits <= 8) {
    // A colorsUsed of 0 or above 2^bits means a full table: a 4-bit image then reads 16 entries,
    // 64 bytes.
    std::size_t entries = colorsUsed == 0 || colorsUsed > (1u << bits) ? (1u << bits) : colorsUsed;
    const std::uint8_t* p = dib.At(pos, entries * 4, "the colour table");
    for (std::size_t i = 0; i < entries; ++i)
      palette[i] = 0xFF000000u | (p[4 * i + 2] << 16) | (p[4 * i + 1] << 8) | p[4 * i];
    pos += entries * 4;
  }
  // Rows are padded to 4 bytes: width 5 at 24 bits is 15 bytes, rounded to 16. The mask, at 1 bit
  // per pixel, needs 4 bytes per row up to width 32.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::uint8_t* rows = dib.At(pos, stride * height, "the pixel rows");
  pos += stride * height;
  // A 32-bit image may leave its mask out and rely on its alpha channel alone.
  const std::uint8_t* mask = nullptr;
  // pos cannot exceed the DIB's size here, since the pixel rows were read up to it.
  if (bits < 32 || dib.Size() - pos >= maskStride * height) mask = dib.At(pos, maskStride * height, "the mask");

  IconImage icon;
  icon.Width = width;
  icon.Height = height;
  icon.Pixels.resize(static_cast<std::size_t>(width) * height);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so output row y reads stored row height - 1 - y.
    const std::uint8_t* row = rows + static_cast<std::size_t>(height - 1 - y) * stride;
    std::uint32_t* out = icon.Pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      std::uint32_t pixel;
      switch (bits) {
        // Within a byte, the leftmost pixel is the highest bit; at 4 bits it is the high nibble.
        case 1: pixel = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
        case 4: pixel = palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: pixel = palette[row[x]]; break;
        case 24: pixel = 0xFF000000u | (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
        default: {
          const std::uint8_t* p = row + 4 * x;
          pixel = (static_cast<std::uint32_t>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
          anyAlpha = anyAlpha || p[3] != 0;
        }
      }
      out[x] = pixel;
    }
  }
  // Older 32-bit icons leave the alpha bytes zero and mean the mask.
  if (bits == 32 && !anyAlpha)
    for (std::uint32_t& p : icon.Pixels) p |= 0xFF000000u;
  // A set mask bit makes the pixel fully transparent; a 32-bit image with any alpha keeps its own.
  if (mask && (bits < 32 || !anyAlpha))
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = mask + static_cast<std::size_t>(height - 1 - y) * maskStride;
      std::uint32_t* out = icon.Pixels.data() + static_cast<std::size_t>(y) * width;
      for (int x = 0; x < width; ++x)
        if ((row[x / 8] >> (7 - x % 8)) & 1) out[x] = 0;
    }
  return icon;
}

// Whether candidate fits size × size better than best.
bool Better(const Entry& candidate, const Entry& best, int size) {
  // The distance adds the width and height differences. Ties go to more bits per pixel, and a full
  // tie keeps the earlier entry.
  auto distance = [size](const Entry& e) { return std::abs(e.Width - size) + std::abs(e.Height - size); };
  if (distance(candidate) != distance(best)) return distance(candidate) < distance(best);
  return candidate.BitCount > best.BitCount;
}

}  // namespace

IconImage ReadIcon(const TBytes& file, int size) {
  Reader in(file.data(), file.size());
  if (file.size() < 6 || in.U16(0) != 0 || in.U16(2) != 1) Fail("not an icon file");
  std::uint32_t count = in.U16(4);
  if (count == 0) Fail("no images");
  // There are at most 65535 entries, so count * 16 cannot overflow; the whole directory must be
  // present before any entry is read.
  in.At(6, count * 16u, "the image directory");
  Entry best{};
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t e = 6 + 16 * i;
    // A side of 0 means 256.
    Entry entry{in.U8(e) ? static_cast<int>(in.U8(e)) : 256, in.U8(e + 1) ? static_cast<int>(in.U8(e + 1)) : 256,
                static_cast<int>(in.U16(e + 6)), in.U32(e + 12), in.U32(e + 8)};
    // The first entry is taken as best outright; only the chosen entry's data is ever checked or
    // decoded.
    if (i == 0 || Better(entry, best, size)) best = entry;
  }
  const std::uint8_t* data = in.At(best.Offset, best.Size, "the image");
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (best.Size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return DecodePng(data, best.Size);
  return DecodeDib(in, best.Offset, best.Size);
}
