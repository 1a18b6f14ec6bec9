/*
 * Decodes BMP files, bare DIBs and icon DIBs into Image values that keep the stored format, and
 * encodes such an Image back as a file with a 40-byte header. Decode, DecodeDib and DecodeIconDib
 * all lead to DecodeAt, which reads the information header through the bounds-checked Input and
 * checks depth, compression and the pixel budget. It then reads the colour table and either copies
 * plain rows top-down or hands RLE and bit-field pixels to DecodeRle or ConvertBitFields. Every
 * refusal goes through Invalid and throws EInvalidBitmap. The only shared state is the atomic
 * pixel budget, read on each decode. SetPixels and SetPixelsExactly map a 32-bit Surface into an
 * image's format, and ToSurface maps the other way.
 */
#include "Bmp.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Bmp {
namespace {

// Bytes before the information header in a file; Decode starts reading the header there and Encode
// writes it there.
constexpr std::size_t kFileHeaderSize = 14;
// The only header size Encode writes.
constexpr std::size_t kInfoHeaderSize = 40;

// Values of the header's compression field; 4 and 5 are not listed, so DecodeAt refuses them as
// unknown.
enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitFields = 3,
  kAlphaBitFields = 6,
};

// EInvalidBitmap keeps only the pointer, so the reason must outlive the exception; every call in
// this file passes a literal.
[[noreturn]] void Invalid(const char* reason) { throw EInvalidBitmap(reason); }

// Relaxed ordering: a lone value with no other data ordered against it, read by WithinPixelBudget
// on each decode.
std::atomic<std::int64_t> gPixelBudget{kDefaultPixelBudget};

// Little-endian reads, each checked against the bytes at hand.
class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}
  std::size_t Size() const { return FBytes.size(); }
  // Written as count <= size - at after at <= size, so that at + count, which may come from a
  // file, cannot overflow.
  bool Has(std::uint64_t at, std::uint64_t count) const { return at <= FBytes.size() && count <= FBytes.size() - at; }
  // Every read below goes through here, so a field past the end throws with what instead of
  // reading out of bounds.
  const std::uint8_t* At(std::uint64_t at, std::uint64_t count, const char* what = "header cut short") const {
    if (!Has(at, count)) Invalid(what);
    return FBytes.data() + at;
  }
  std::uint8_t U8(std::uint64_t at) const { return *At(at, 1); }
  std::uint16_t U16(std::uint64_t at) const {
    const std::uint8_t* p = At(at, 2);
    // p[1] is promoted to int before the shift, so its bits are not lost.
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
  }
  std::uint32_t U32(std::uint64_t at) const {
    const std::uint8_t* p = At(at, 4);
    // The top byte is widened to unsigned before the shift by 24, so a set high bit does not
    // overflow a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  // Reinterprets the 32 bits as two's complement, so 0xFFFFFF80 reads as -128; used for the signed
  // width, height and resolutions.
  std::int32_t I32(std::uint64_t at) const { return static_cast<std::int32_t>(U32(at)); }

 private:
  std::span<const std::uint8_t> FBytes;
};

struct InfoHeader {
  std::uint32_t Size = 0;
  // Held in 64 bits, so that negating a height of INT32_MIN in DecodeAt cannot overflow.
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // positive: the rows as stored are bottom-up
  std::uint16_t Planes = 0;
  std::uint16_t BitsPerPixel = 0;
  std::uint32_t Compression = kRgb;
  std::uint32_t SizeImage = 0;
  std::int32_t XPelsPerMeter = 0;
  std::int32_t YPelsPerMeter = 0;
  std::uint32_t ClrUsed = 0;
  std::uint32_t ClrImportant = 0;
  // Red, green and blue masks, read only for bit-field compression; no alpha mask is read.
  std::uint32_t Masks[3] = {};
  std::size_t MaskBytes = 0;     // bit fields stored after a 40-byte header
  std::size_t PaletteEntry = 4;  // 3 in the oldest (12-byte) header
};

// Reads and checks the information header at the offset at; the colour table and pixels are left
// to DecodeAt.
InfoHeader ReadInfoHeader(const Input& in, std::size_t at) {
  InfoHeader h;
  h.Size = in.U32(at);
  switch (h.Size) {
    case 12:
    case 16:
    case 40:
    case 52:
    case 56:
    case 64:
    case 108:
    case 124:
      break;
    default:
      Invalid("unknown header size");
  }
  // Checks that the whole header of the stated size is present before any of its fields is read.
  in.At(at, h.Size);
  if (h.Size == 12) {
    // The 12-byte header stores unsigned 16-bit sizes, so its height is never negative and its
    // rows are always bottom-up.
    h.Width = in.U16(at + 4);
    h.Height = in.U16(at + 6);
    h.Planes = in.U16(at + 8);
    h.BitsPerPixel = in.U16(at + 10);
    h.PaletteEntry = 3;
    // This header has no compression field, so it allows only the indexed depths and 24.
    if (h.BitsPerPixel != 1 && h.BitsPerPixel != 4 && h.BitsPerPixel != 8 && h.BitsPerPixel != 24)
      Invalid("bits per pixel");
    return h;
  }
  h.Width = in.I32(at + 4);
  h.Height = in.I32(at + 8);
  h.Planes = in.U16(at + 12);
  h.BitsPerPixel = in.U16(at + 14);
  // The 16-byte header is a 64-byte one cut short: the missing fields are zero.
  if (h.Size >= 40) {
    h.Compression = in.U32(at + 16);
    h.SizeImage = in.U32(at + 20);
    h.XPelsPerMeter = in.I32(at + 24);
    h.YPelsPerMeter = in.I32(at + 28);
    h.ClrUsed = in.U32(at + 32);
    h.ClrImportant = in.U32(at + 36);
  }
  // The 64-byte header's compressions from 3 on are Huffman and RLE24, not bit fields.
  if (h.Size == 64 && h.Compression >= kBitFields) Invalid("unknown compression");
  // After a 40-byte header the masks follow it, and MaskBytes moves the colour table past them (12
  // bytes, or 16 when an alpha mask is stored too). Larger headers hold the masks at the same
  // offset inside themselves, so MaskBytes stays 0 for them.
  if (h.Compression == kBitFields || h.Compression == kAlphaBitFields) {
    std::size_t masksAt = at + 40;
    if (h.Size == 40) h.MaskBytes = h.Compression == kAlphaBitFields ? 16 : 12;
    for (int i = 0; i < 3; ++i) h.Masks[i] = in.U32(masksAt + 4 * i);
  }
  return h;
}

// One colour channel of a bit-field pixel, scaled to 8 bits with rounding so that the
// largest value becomes 255 whatever the number of bits.
struct Channel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint64_t Max = 0;

  // Refuses a mask with bits above the pixel's depth or with a gap. A zero mask makes a channel
  // that always gives 0.
  explicit Channel(std::uint32_t mask, int bitsPerPixel) : Mask(mask) {
    if (mask == 0) return;
    // At 32 bits every mask fits, and shifting a 32-bit value by 32 would be undefined, hence the
    // guard.
    if (bitsPerPixel < 32 && (mask >> bitsPerPixel) != 0) Invalid("bit field wider than the pixel");
    Shift = std::countr_zero(mask);
    std::uint64_t bits = mask >> Shift;
    // bits is the mask shifted down to bit 0. It is contiguous only if it is 2^n - 1, which shares
    // no bit with bits + 1. For example, 0x7C00 gives Shift 10 and bits 0x1F, and 0x1F & 0x20 is
    // 0; 0x5 gives 5 & 6 = 4 and is refused.
    if ((bits & (bits + 1)) != 0) Invalid("bit field with a gap");
    Max = bits;
  }
  std::uint8_t operator()(std::uint32_t pixel) const {
    if (Max == 0) return 0;
    std::uint64_t v = (pixel & Mask) >> Shift;
    // Rounds to the nearest value: with a 5-bit channel (Max 31), v = 16 gives (4080 + 15) / 31 =
    // 132 and v = 31 gives 7920 / 31 = 255.
    return static_cast<std::uint8_t>((v * 255 + Max / 2) / Max);
  }
};

// Reads a little-endian pixel of 2 bytes; any other byte count reads four.
std::uint32_t PixelAt(const std::uint8_t* p, int bytes) {
  return bytes == 2 ? static_cast<std::uint32_t>(p[0] | p[1] << 8)
                    : p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// 16-bit and bit-field pixels become 24- or 32-bit rows the encoder can write back.
void ConvertBitFields(const InfoHeader& h, const std::uint8_t* pixels, Image& image) {
  // Copied so that 16-bit RGB without bit fields can use the fixed 5-5-5 masks instead.
  std::uint32_t masks[3] = {h.Masks[0], h.Masks[1], h.Masks[2]};
  if (h.Compression == kRgb) {
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  }
  const Channel red(masks[0], h.BitsPerPixel), green(masks[1], h.BitsPerPixel), blue(masks[2], h.BitsPerPixel);
  // DecodeAt lets only 16 or 32 bits reach here, so this is 2 or 4.
  const int inBytes = h.BitsPerPixel / 8;
  const std::size_t inStride = RowStride(image.Width, h.BitsPerPixel);
  // 16-bit input becomes 24-bit output; 32-bit input stays 32, with the fourth byte left zero
  // because only blue, green and red are written.
  image.BitsPerPixel = h.BitsPerPixel == 16 ? 24 : 32;
  const int outBytes = image.BitsPerPixel / 8;
  image.Rows.assign(image.Stride() * static_cast<std::size_t>(image.Height), 0);
  for (int y = 0; y < image.Height; ++y) {
    // image.Row counts from the top, while a bottom-up file stores the top row last.
    int stored = image.TopDown ? y : image.Height - 1 - y;
    const std::uint8_t* from = pixels + static_cast<std::size_t>(stored) * inStride;
    std::uint8_t* to = image.Row(y);
    for (int x = 0; x < image.Width; ++x, from += inBytes, to += outBytes) {
      std::uint32_t px = PixelAt(from, inBytes);
      to[0] = blue(px);
      to[1] = green(px);
      to[2] = red(px);
    }
  }
}

// Writes an 8-bit or 4-bit index; any depth other than 8 is treated as 4, where even x takes the
// high nibble. SetPixels writes 1-bit rows itself.
void SetIndex(std::uint8_t* row, int x, int bitsPerPixel, unsigned index) {
  if (bitsPerPixel == 8) {
    row[x] = static_cast<std::uint8_t>(index);
  } else {
    int shift = (x & 1) ? 0 : 4;
    // Clears the nibble before ORing, so a second write to the same pixel replaces it.
    row[x / 2] = static_cast<std::uint8_t>((row[x / 2] & ~(0xF << shift)) | (index & 0xF) << shift);
  }
}

// RLE8 and RLE4 into plain indexed rows. Pixels the stream skips (delta, early end of line
// or of bitmap) keep index 0. A run that would leave its row or the image is refused.
void DecodeRle(const InfoHeader& h, const Input& in, std::size_t at, std::size_t end, Image& image) {
  // DecodeAt has already matched depth to compression, so bpp is 8 for RLE8 and 4 for RLE4.
  const int bpp = h.BitsPerPixel;
  image.Rows.assign(image.Stride() * static_cast<std::size_t>(image.Height), 0);
  std::int64_t x = 0, y = 0;  // y counts from the bottom row, as the stream does
  // Stream row y is image row Height - 1 - y; room checks y before row is called.
  auto row = [&]() { return image.Row(image.Height - 1 - static_cast<int>(y)); };
  auto room = [&](std::int64_t count) {
    // x + count equal to Width is allowed, since the run then ends exactly at the last column.
    if (y >= image.Height || x + count > image.Width) Invalid("RLE run leaves the image");
  };
  while (at + 2 <= end) {
    // With count above 0 the pair is a run of count copies of code. With count 0, code is an
    // escape: 0 ends the line, 1 ends the bitmap, 2 starts a delta, and 3 or more starts an
    // absolute run of that many pixels.
    unsigned count = in.U8(at), code = in.U8(at + 1);
    at += 2;
    if (count > 0) {
      room(count);
      std::uint8_t* r = row();
      // In RLE4 the two indexes in code alternate, high nibble first: count 5 with code 0x12 gives
      // 1 2 1 2 1.
      for (unsigned i = 0; i < count; ++i, ++x)
        SetIndex(r, static_cast<int>(x), bpp, bpp == 8 ? code : ((i & 1) ? code & 0xF : code >> 4));
    } else if (code == 0) {
      x = 0;
      ++y;
    } else if (code == 1) {
      return;
    } else if (code == 2) {
      if (at + 2 > end) Invalid("RLE delta cut off");
      x += in.U8(at);
      y += in.U8(at + 1);
      at += 2;
      // A delta may reach x == Width or y == Height; room then refuses any run drawn from there.
      if (x > image.Width || y > image.Height) Invalid("RLE delta leaves the image");
    } else {
      // An absolute run of code pixels takes code bytes at 8 bits, or code / 2 rounded up at 4
      // bits, padded to an even count: 5 RLE4 pixels take 3 bytes plus 1 of padding.
      std::size_t bytes = bpp == 8 ? code : (code + 1) / 2;
      std::size_t padded = bytes + (bytes & 1);
      // The padded length is checked against end, though only the unpadded bytes are read; end -
      // at cannot wrap, since at <= end holds here.
      if (padded > end - at) Invalid("RLE absolute run cut off");
      room(code);
      std::uint8_t* r = row();
      const std::uint8_t* p = in.At(at, bytes, "RLE absolute run cut off");
      for (unsigned i = 0; i < code; ++i, ++x)
        SetIndex(r, static_cast<int>(x), bpp, bpp == 8 ? p[i] : ((i & 1) ? p[i / 2] & 0xF : p[i / 2] >> 4));
      at += padded;
    }
  }
  // A stream may stop without its end-of-bitmap code; a code cut in half may not.
  if (at != end) Invalid("RLE code cut in half");
}

// An icon's AND mask after its colour rows, bottom-up like them. A 32-bit image may leave it
// out: then the mask is empty.
Image ReadMask(const Input& in, std::uint64_t at, int width, int height, int colourBits) {
  // Blank gives the 1-bit black and white table and zeroed rows.
  Image mask = Blank(width, height, 1);
  const std::size_t stride = mask.Stride();
  const std::uint64_t bytes = std::uint64_t{stride} * static_cast<std::uint64_t>(height);
  // Only a 32-bit image may lack the mask; at any other depth a short mask is refused by the read
  // below.
  if (colourBits == 32 && !in.Has(at, bytes)) return {};
  const std::uint8_t* rows = in.At(at, bytes, "mask cut short");
  for (int y = 0; y < height; ++y)
    std::copy_n(rows + static_cast<std::size_t>(height - 1 - y) * stride, stride, mask.Row(y));
  return mask;
}

// offBits is where the file header says the pixels start; a DIB has none, its pixels follow
// the colour table. With a mask to fill, the DIB is an icon's (DecodeIconDib).
Image DecodeAt(std::span<const std::uint8_t> bytes, std::size_t infoAt, std::optional<std::uint64_t> offBits,
               Image* mask = nullptr) {
  const Input in(bytes);
  InfoHeader h = ReadInfoHeader(in, infoAt);
  if (mask) {
    // The height counts the colour rows and the mask's; an icon's rows are bottom-up.
    if (h.Height <= 0 || h.Compression != kRgb) Invalid("icon image top-down or compressed");
    // Integer halving: a header height of 64 gives 32 colour rows followed by 32 mask rows, and an
    // odd 65 also gives 32.
    h.Height /= 2;
  }

  if (h.Planes != 1) Invalid("planes not 1");
  // A zero height is refused, while a negative one means top-down rows; the width must be
  // positive.
  if (h.Width <= 0 || h.Height == 0) Invalid("no width or height");
  const bool topDown = h.Height < 0;
  const std::int64_t height = topDown ? -h.Height : h.Height;
  // The budget check comes before anything is allocated or any row is read.
  if (!WithinPixelBudget(h.Width, height)) Invalid("beyond the pixel budget");

  switch (h.Compression) {
    case kRgb:
      if (h.BitsPerPixel != 1 && h.BitsPerPixel != 4 && h.BitsPerPixel != 8 && h.BitsPerPixel != 16 &&
          h.BitsPerPixel != 24 && h.BitsPerPixel != 32)
        Invalid("bits per pixel");
      break;
    case kRle8:
    case kRle4:
      if (h.BitsPerPixel != (h.Compression == kRle8 ? 8 : 4)) Invalid("compression and bits per pixel differ");
      if (topDown) Invalid("RLE top-down");
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (h.BitsPerPixel != 16 && h.BitsPerPixel != 32) Invalid("compression and bits per pixel differ");
      break;
    default:
      Invalid("unknown compression");
  }

  // The colour table starts after the header and, for a 40-byte header with bit fields, after its
  // masks.
  const std::uint64_t paletteAt = infoAt + std::uint64_t{h.Size} + h.MaskBytes;
  std::uint64_t count;
  // An indexed depth defaults to a full table of 2^bpp entries. A direct depth has only the
  // entries ClrUsed names, up to 256, kept in the image though its pixels do not use them.
  if (h.BitsPerPixel <= 8) {
    count = h.ClrUsed ? h.ClrUsed : 1u << h.BitsPerPixel;
    if (count > (1u << h.BitsPerPixel)) Invalid("more colours than the depth holds");
  } else {
    count = h.ClrUsed;
    if (count > 256) Invalid("more colours than the depth holds");
  }
  std::uint64_t pixelsAt;
  if (offBits) {
    // Example: an 8-bit image with ClrUsed 0 asks for 256 entries of 4 bytes, but an offBits
    // leaving only 64 bytes after the headers keeps 16 of them.
    pixelsAt = *offBits;
    if (pixelsAt < paletteAt) Invalid("pixel offset inside the headers");
    // A table shorter than the header says ends where the pixels begin.
    count = std::min<std::uint64_t>(count, (pixelsAt - paletteAt) / h.PaletteEntry);
  } else {
    // Without a file header, the pixels start right after the full colour table.
    pixelsAt = paletteAt + count * h.PaletteEntry;
  }
  // The table is read only after count has been clipped, so a pixel offset that shortens the table
  // is accepted.
  const std::uint8_t* table = in.At(paletteAt, count * h.PaletteEntry, "colour table cut short");
  // Only checks that pixelsAt lies within the bytes; the rows themselves are checked when read
  // below.
  if (!in.Has(pixelsAt, 0)) Invalid("pixel offset past the end");

  Image image;
  image.Width = static_cast<int>(h.Width);
  image.Height = static_cast<int>(height);
  image.BitsPerPixel = h.BitsPerPixel;
  image.TopDown = topDown;
  // count is at most 256 here, so the cast and Palette[i] stay in range.
  image.PaletteCount = static_cast<int>(count);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::uint8_t* e = table + i * h.PaletteEntry;
    // Entries are stored as blue, green, red (and reserved), so the little-endian read gives
    // 0xXXRRGGBB; the 3-byte entries of the 12-byte header get a reserved byte of 0.
    image.Palette[i] =
        e[0] | e[1] << 8 | e[2] << 16 | (h.PaletteEntry == 4 ? static_cast<std::uint32_t>(e[3]) << 24 : 0);
  }
  image.ClrUsedZero = h.ClrUsed == 0;
  // The 12-byte header has no size field, so it counts as set and Encode writes the size.
  image.SizeImageSet = h.SizeImage != 0 || h.Size == 12;
  image.XPelsPerMeter = h.XPelsPerMeter;
  image.YPelsPerMeter = h.YPelsPerMeter;
  image.ClrImportant = h.ClrImportant;

  if (h.Compression == kRle8 || h.Compression == kRle4) {
    std::uint64_t end = in.Size();
    // end is the file's end unless SizeImage names a shorter pixel block; pixelsAt <= Size was
    // checked above, so end - pixelsAt cannot wrap.
    if (h.SizeImage != 0 && h.SizeImage < end - pixelsAt) end = pixelsAt + h.SizeImage;
    DecodeRle(h, in, static_cast<std::size_t>(pixelsAt), static_cast<std::size_t>(end), image);
    return image;
  }

  const std::uint64_t stride = RowStride(image.Width, h.BitsPerPixel);
  const std::uint8_t* pixels =
      in.At(pixelsAt, stride * static_cast<std::uint64_t>(image.Height), "pixel rows cut short");
  // The mask starts after all the stored colour rows, even when those rows are converted to 24 or
  // 32 bits below.
  if (mask)
    *mask = ReadMask(in, pixelsAt + stride * static_cast<std::uint64_t>(image.Height), image.Width, image.Height,
                     h.BitsPerPixel);
  // Bit fields and 16-bit RGB go to ConvertBitFields; only 1, 4, 8, 24 and 32-bit RGB rows are
  // copied as stored, padding included.
  if (h.BitsPerPixel == 16 || h.Compression != kRgb) {
    ConvertBitFields(h, pixels, image);
    return image;
  }
  // Every row is then overwritten, with bottom-up files flipped.
  image.Rows.resize(static_cast<std::size_t>(stride) * image.Height);
  for (int y = 0; y < image.Height; ++y) {
    int stored = topDown ? y : image.Height - 1 - y;
    std::copy_n(pixels + static_cast<std::size_t>(stored) * stride, stride, image.Row(y));
  }
  return image;
}

// Writes the low 16 bits little-endian; out must already hold at + 2 bytes, as Encode's
// preallocated buffer does.
void Put16(TBytes& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(TBytes& out, std::size_t at, std::uint32_t v) {
  Put16(out, at, v & 0xFFFF);
  Put16(out, at + 2, v >> 16);
}

// The depths Encode can write; 16 is not among them, which is why decoding converts it.
bool Writable(int bitsPerPixel) {
  return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// A full table for indexed depths, none for 24 and 32.
int DefaultPaletteCount(int bitsPerPixel) { return bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0; }

// Packs to 0x00RRGGBB, the layout of Palette entries and of Surface pixels here.
std::uint32_t RgbOf(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 16 | g << 8 | b; }

// The leftmost pixel sits in the high bits: at 1 bit x = 0 is bit 7, and at 4 bits even x is the
// high nibble; any other depth reads a whole byte.
unsigned IndexAt(const std::uint8_t* row, int x, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
      return (row[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
    default:
      return row[x];
  }
}

}  // namespace

std::int64_t PixelBudget() { return gPixelBudget.load(std::memory_order_relaxed); }

void SetPixelBudget(std::int64_t pixels) {
  // The upper bound keeps the budget at or below kMaxPixels, which WithinPixelBudget relies on.
  if (pixels < 1 || pixels > kMaxPixels)
    throw EInvalidOperation("The pixel budget must be from 1 to " + IntToStr(kMaxPixels) + " pixels");
  gPixelBudget.store(pixels, std::memory_order_relaxed);
}

// With each side at most the budget, and the budget at most 2^28, the product is at most 2^56 and
// fits in 64 bits; negative sides are refused.
bool WithinPixelBudget(std::int64_t width, std::int64_t height) {
  const std::int64_t budget = PixelBudget();
  // Each side alone first, so that the product cannot overflow.
  return width >= 0 && height >= 0 && width <= budget && height <= budget && width * height <= budget;
}

std::size_t Image::Stride() const { return RowStride(Width, BitsPerPixel); }

std::size_t RowStride(int width, int bitsPerPixel) {
  // Example: 3 pixels at 24 bits are 72 bits, and (72 + 31) / 32 = 3 words, so 12 bytes; 1 pixel
  // at 1 bit still takes 4 bytes.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4);
}

Image Decode(std::span<const std::uint8_t> file) {
  const Input in(file);
  // The signature is the bytes 'B' 'M' read little-endian; the pixel offset is the file header's
  // field at byte 10.
  if (in.U16(0) != 0x4D42) Invalid("no BM signature");
  return DecodeAt(file, kFileHeaderSize, in.U32(10));
}

// With no file header, DecodeAt finds the pixels after the colour table.
Image DecodeDib(std::span<const std::uint8_t> dib) { return DecodeAt(dib, 0, std::nullopt); }

IconDib DecodeIconDib(std::span<const std::uint8_t> dib) {
  IconDib icon;
  // DecodeAt fills Mask through the pointer while returning the colour image.
  icon.Colours = DecodeAt(dib, 0, std::nullopt, &icon.Mask);
  return icon;
}

TBytes Encode(const Image& image) {
  // All refusals happen before any byte is written: an empty image, a depth it cannot write, a
  // table beyond 256 entries, more than kMaxPixels pixels, or rows whose size is not Stride times
  // Height.
  if (image.Empty() || !Writable(image.BitsPerPixel) || image.PaletteCount < 0 || image.PaletteCount > 256 ||
      static_cast<std::int64_t>(image.Width) * image.Height > kMaxPixels ||
      image.Rows.size() != image.Stride() * static_cast<std::size_t>(image.Height))
    Invalid("an image the encoder cannot write");
  const std::size_t stride = image.Stride();
  const std::size_t paletteAt = kFileHeaderSize + kInfoHeaderSize;
  // The colour table sits right after the two headers at 4 bytes an entry, and the pixels right
  // after it.
  const std::size_t pixelsAt = paletteAt + 4 * static_cast<std::size_t>(image.PaletteCount);
  const std::size_t imageBytes = stride * static_cast<std::size_t>(image.Height);
  TBytes out(pixelsAt + imageBytes);

  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<std::uint32_t>(out.size()));
  Put32(out, 10, static_cast<std::uint32_t>(pixelsAt));
  Put32(out, 14, kInfoHeaderSize);
  Put32(out, 18, static_cast<std::uint32_t>(image.Width));
  // A top-down image gets a negative height, which is how the decoder recognises it.
  Put32(out, 22, static_cast<std::uint32_t>(image.TopDown ? -image.Height : image.Height));
  Put16(out, 26, 1);
  Put16(out, 28, static_cast<std::uint32_t>(image.BitsPerPixel));
  Put32(out, 30, kRgb);
  // SizeImage is written as 0 only where the decoded file had 0, so a decoded 40-byte uncompressed
  // file encodes back to the same header.
  Put32(out, 34, image.SizeImageSet ? static_cast<std::uint32_t>(imageBytes) : 0);
  Put32(out, 38, static_cast<std::uint32_t>(image.XPelsPerMeter));
  Put32(out, 42, static_cast<std::uint32_t>(image.YPelsPerMeter));
  // ClrUsed is written as 0 only if the file had 0 and the table still has its depth's default
  // count; otherwise the actual count is written.
  bool defaultCount = image.ClrUsedZero && image.PaletteCount == DefaultPaletteCount(image.BitsPerPixel);
  Put32(out, 46, defaultCount ? 0 : static_cast<std::uint32_t>(image.PaletteCount));
  Put32(out, 50, image.ClrImportant);
  for (int i = 0; i < image.PaletteCount; ++i)
    Put32(out, paletteAt + 4 * static_cast<std::size_t>(i), image.Palette[i]);
  for (int y = 0; y < image.Height; ++y) {
    // Bottom-up images store the top row last, the order DecodeAt reads back.
    int stored = image.TopDown ? y : image.Height - 1 - y;
    std::copy_n(image.Row(y), stride,
                out.begin() + static_cast<std::ptrdiff_t>(pixelsAt + static_cast<std::size_t>(stored) * stride));
  }
  return out;
}

Image Blank(int width, int height, int bitsPerPixel) {
  // The depth and size limits match Encode's, though a zero width or height is allowed here.
  if (width < 0 || height < 0 || !Writable(bitsPerPixel) || static_cast<std::int64_t>(width) * height > kMaxPixels)
    Invalid("a blank image of a size or depth the encoder cannot write");
  Image image;
  image.Width = width;
  image.Height = height;
  image.BitsPerPixel = bitsPerPixel;
  image.PaletteCount = DefaultPaletteCount(bitsPerPixel);
  auto& p = image.Palette;
  if (bitsPerPixel == 1) {
    // p[0] stays black from the zeroed Palette.
    p[1] = 0xFFFFFF;
  } else if (bitsPerPixel == 4) {
    // The classic 16 colours: the dark ones, silver, grey, then the bright ones.
    const std::uint32_t vga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                   0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::copy(std::begin(vga), std::end(vga), p.begin());
  } else if (bitsPerPixel == 8) {
    // A 6 x 6 x 6 cube in steps of 51 (0, 51, ... 255) fills indexes 0 to 215, with blue varying
    // fastest.
    int i = 0;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) p[i++] = RgbOf(r * 51, g * 51, b * 51);
    // The 40 remaining entries are greys k * 255 / 41 for k = 1 to 40, running from 6 to 248, so
    // neither black nor white, which the cube already holds.
    for (int k = 1; i < 256; ++k) {
      std::uint32_t v = static_cast<std::uint32_t>(k * 255 / 41);
      p[i++] = RgbOf(v, v, v);
    }
  }
  image.Rows.assign(image.Stride() * static_cast<std::size_t>(height), 0);
  return image;
}

// Indexed pixels go through the table with the reserved byte dropped; 24 and 32-bit rows are read
// as blue, green, red, and any fourth byte is ignored.
Surface ToSurface(const Image& image) {
  Surface surface(image.Width, image.Height);
  const int bpp = image.BitsPerPixel;
  for (int y = 0; y < image.Height; ++y) {
    const std::uint8_t* from = image.Row(y);
    std::uint32_t* to = surface.Row(y);
    if (bpp == 24 || bpp == 32) {
      const int step = bpp / 8;
      for (int x = 0; x < image.Width; ++x, from += step) to[x] = RgbOf(from[2], from[1], from[0]);
    } else {
      for (int x = 0; x < image.Width; ++x) to[x] = image.Palette[IndexAt(from, x, bpp)] & 0xFFFFFF;
    }
  }
  return surface;
}

bool SetPixelsExactly(Image& image, const Surface& pixels) {
  // Only a colour table can lack a colour; at 24 and 32 bits every pixel is exact.
  if (image.BitsPerPixel <= 8) {
    const int colours = image.PaletteCount > 0 ? image.PaletteCount : DefaultPaletteCount(image.BitsPerPixel);
    std::unordered_set<std::uint32_t> table;
    for (int i = 0; i < colours; ++i) table.insert(image.Palette[static_cast<std::size_t>(i)] & 0xFFFFFF);
    // colours is at least 1, so Palette[0] is in the table and starting with it skips no check.
    std::uint32_t known = image.Palette[0] & 0xFFFFFF;  // runs of one colour look up once
    for (int y = 0; y < pixels.Height(); ++y)
      for (std::uint32_t pixel : std::span(pixels.Row(y), static_cast<std::size_t>(pixels.Width()))) {
        pixel &= 0xFFFFFF;
        if (pixel == known) continue;
        // Returns before SetPixels, so a refusal leaves the image unchanged.
        if (!table.contains(pixel)) return false;
        known = pixel;
      }
  }
  SetPixels(image, pixels);
  return true;
}

void SetPixels(Image& image, const Surface& pixels) {
  const int bpp = image.BitsPerPixel;
  // Width and Height are taken from the surface, and the rows are reallocated and zeroed for that
  // size.
  if (!Writable(bpp)) Invalid("a depth the encoder cannot write");
  image.Width = pixels.Width();
  image.Height = pixels.Height();
  image.Rows.assign(image.Stride() * static_cast<std::size_t>(image.Height), 0);

  const int colours = image.PaletteCount > 0 ? image.PaletteCount : DefaultPaletteCount(bpp);
  // The table's own colours first, each at its first index; the nearest entry of any other
  // colour is searched once.
  std::unordered_map<std::uint32_t, unsigned> indexOf;
  // try_emplace keeps the first index of a colour the table holds twice.
  if (bpp <= 8)
    for (int i = 0; i < colours; ++i) indexOf.try_emplace(image.Palette[static_cast<std::size_t>(i)] & 0xFFFFFF, i);
  auto lookUp = [&](std::uint32_t pixel) {
    if (auto found = indexOf.find(pixel); found != indexOf.end()) return found->second;
    unsigned best = 0;
    // Strict < keeps the lowest index among equally near entries; the squared distance is at most
    // 3 * 255^2 and ignores the reserved byte.
    std::int64_t bestDistance = INT64_MAX;
    for (int i = 0; i < colours; ++i) {
      std::uint32_t c = image.Palette[static_cast<std::size_t>(i)];
      std::int64_t dr = static_cast<std::int64_t>((c >> 16) & 0xFF) - ((pixel >> 16) & 0xFF);
      std::int64_t dg = static_cast<std::int64_t>((c >> 8) & 0xFF) - ((pixel >> 8) & 0xFF);
      std::int64_t db = static_cast<std::int64_t>(c & 0xFF) - (pixel & 0xFF);
      std::int64_t distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = static_cast<unsigned>(i);
      }
    }
    // Remembers the answer, so the search runs once for each distinct colour.
    indexOf.emplace(pixel, best);
    return best;
  };
  // A picture holds few colours, each many times: a small direct-mapped cache in front of
  // the map answers most pixels without hashing. A slot holds its colour with bit 24 set,
  // so that an empty slot matches no colour.
  constexpr unsigned kCacheBits = 10;
  std::vector<std::pair<std::uint32_t, unsigned>> cache;
  // Only indexed depths look colours up, so at 24 and 32 bits the cache stays empty and nearest is
  // never called.
  if (bpp <= 8) cache.assign(std::size_t{1} << kCacheBits, {0, 0});
  auto nearest = [&](std::uint32_t pixel) {
    // Multiplicative hashing: the top kCacheBits bits of the 32-bit product pick one of 1024
    // slots, and two colours sharing a slot just replace each other.
    auto& slot = cache[(pixel * 0x9E3779B1u) >> (32 - kCacheBits)];
    if (slot.first != (pixel | 1u << 24)) slot = {pixel | 1u << 24, lookUp(pixel)};
    return slot.second;
  };

  for (int y = 0; y < image.Height; ++y) {
    const std::uint32_t* from = pixels.Row(y);
    std::uint8_t* to = image.Row(y);
    if (bpp == 24 || bpp == 32) {
      const int step = bpp / 8;
      for (int x = 0; x < image.Width; ++x, to += step) {
        // Written as blue, green, red from 0x00RRGGBB; a 32-bit row's fourth byte stays zero.
        to[0] = static_cast<std::uint8_t>(from[x]);
        to[1] = static_cast<std::uint8_t>(from[x] >> 8);
        to[2] = static_cast<std::uint8_t>(from[x] >> 16);
      }
      continue;
    }
    for (int x = 0; x < image.Width; ++x) {
      unsigned index = nearest(from[x] & 0xFFFFFF);
      // At 1 bit the index is ORed in at bit 7 - x % 8, which relies on the rows zeroed above;
      // other indexed depths go through SetIndex.
      if (bpp == 1)
        to[x / 8] = static_cast<std::uint8_t>(to[x / 8] | index << (7 - x % 8));
      else
        SetIndex(to, x, bpp, index);
    }
  }
}

}  // namespace Bmp
