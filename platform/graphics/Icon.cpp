/*
 * Reads an .ico file from memory and returns one of its images as 0xAARRGGBB pixels. ReadIcon
 * checks the 6-byte header and scans the 16-byte directory entries through Reader, which
 * bounds-checks every read and fails with EInvalidGraphic. It keeps the entry that Better judges
 * closest to the wanted size. The chosen entry's bytes are decoded as PNG when they begin with the
 * PNG signature, and otherwise as a BMP-style image whose alpha bytes or AND mask set the
 * transparency.
 */
#include "Icon.h"

#include <cstdlib>
#include <cstring>

#include "Bmp.h"
#include "Png.h"

namespace {

// Icons are at most 256 pixels wide and high; nothing larger is decoded, nor anything beyond
// the pictures' pixel budget.
constexpr int kMaxIconSide = 256;

// Both sides must be 1 to 256, so a zero or negative side from a corrupt header is refused before
// any pixels are allocated.
bool Decodable(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxIconSide && height <= kMaxIconSide &&
         Bmp::WithinPixelBudget(width, height);
}

[[noreturn]] void Fail(const AnsiString& why) { throw EInvalidGraphic("Invalid icon: " + why); }

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  const std::uint8_t* At(std::size_t offset, std::size_t count, const char* what) const {
    // This compares count with what is left instead of adding, so offset + count cannot wrap. With
    // FSize 10, offset 8 and count 4, 4 > 2 and the read fails.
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
    // The top byte is widened to unsigned first, because as an int a byte of 0x80 or more shifted
    // by 24 would not fit.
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

IconImage DecodePngImage(const std::uint8_t* data, std::size_t size) {
  Surface pixels;
  try {
    pixels = DecodePng({data, size}, kMaxIconSide);
  } catch (const EInvalidGraphic& e) {
    Fail(e.Message());
  }
  return {pixels.Width(), pixels.Height(), pixels.Pixels()};
}

IconImage DecodeDib(const std::uint8_t* data, std::size_t size) {
  const Bmp::IconDib dib = Bmp::DecodeIconDib({data, size});
  const Bmp::Image& colours = dib.Colours;
  if (!Decodable(colours.Width, colours.Height))
    Fail("image of " + IntToStr(colours.Width) + " x " + IntToStr(colours.Height) + " pixels");
  const Surface rgb = Bmp::ToSurface(colours);
  const bool withAlpha = colours.BitsPerPixel == 32;

  IconImage icon;
  icon.Width = colours.Width;
  icon.Height = colours.Height;
  icon.Pixels.resize(static_cast<std::size_t>(icon.Width) * icon.Height);
  bool anyAlpha = false;
  for (int y = 0; y < icon.Height; ++y) {
    const std::uint8_t* stored = colours.Row(y);
    std::uint32_t* out = icon.Pixels.data() + static_cast<std::size_t>(y) * icon.Width;
    for (int x = 0; x < icon.Width; ++x) {
      // Images below 32 bits carry no alpha and start fully opaque, so only the mask can clear
      // their pixels.
      const std::uint32_t alpha = withAlpha ? stored[4 * x + 3] : 0xFF;
      anyAlpha = anyAlpha || (withAlpha && alpha != 0);
      out[x] = alpha << 24 | rgb.Pixel(x, y);
    }
  }
  // Older 32-bit icons leave the alpha bytes zero and mean the mask.
  if (withAlpha && !anyAlpha)
    for (std::uint32_t& p : icon.Pixels) p |= 0xFF000000u;
  // The mask is applied only when no alpha byte was nonzero. A set mask bit turns the pixel into
  // 0, which is fully transparent.
  if (!dib.Mask.Empty() && !anyAlpha) {
    const Surface mask = Bmp::ToSurface(dib.Mask);
    for (int y = 0; y < icon.Height; ++y)
      for (int x = 0; x < icon.Width; ++x)
        if (mask.Pixel(x, y) != 0) icon.Pixels[static_cast<std::size_t>(y) * icon.Width + x] = 0;
  }
  return icon;
}

// Whether candidate fits size × size better than best.
bool Better(const Entry& candidate, const Entry& best, int size) {
  // The distance adds the gaps of both sides. Wanting 32, a 48 x 48 entry and a 16 x 16 entry both
  // score 32, so the higher bit count wins; on a full tie the earlier entry stays.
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
  // The whole directory is checked at once, so a short one is reported as such. count is at most
  // 65535, so count * 16 fits.
  in.At(6, count * 16u, "the image directory");
  Entry best{};
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each entry is 16 bytes: width at 0, height at 1, bit count at 6, image size at 8 and image
    // offset at 12.
    std::size_t e = 6 + 16 * i;
    // A side of 0 means 256.
    Entry entry{in.U8(e) ? static_cast<int>(in.U8(e)) : 256, in.U8(e + 1) ? static_cast<int>(in.U8(e + 1)) : 256,
                static_cast<int>(in.U16(e + 6)), in.U32(e + 12), in.U32(e + 8)};
    if (i == 0 || Better(entry, best, size)) best = entry;
  }
  // Offset and size come from the file itself, so the chosen image is bounds-checked against the
  // file before any decoding.
  const std::uint8_t* data = in.At(best.Offset, best.Size, "the image");
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The format is chosen from the image's own first bytes, not from any directory field.
  if (best.Size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return DecodePngImage(data, best.Size);
  return DecodeDib(data, best.Size);
}
