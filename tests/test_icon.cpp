/*
 * Builds ICO files in memory and checks what ReadIcon makes of them. The images are either
 * BMP-style images written by Dib or PNGs written through a temporary file. Every pixel follows
 * Colour and Masked, so each test can recompute what it expects. Ico lays out the 6-byte header,
 * then one 16-byte directory entry per image, then the image bytes at the offsets those entries
 * give. The tests cover each bit depth, alpha without a mask, which entry is chosen, a PNG entry,
 * malformed files, and the global pixel budget set through Bmp.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

#include "Bmp.h"
#include "Icon.h"
#include "Png.h"

namespace {

// Little-endian, as ICO and BMP fields are stored: 0x1234 goes out as 0x34, then 0x12.
void Put16(TBytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// Low half first, so Put32(b, 40) appends 40, 0, 0, 0.
void Put32(TBytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// The colour of pixel (x, y) in the test pictures, and whether its mask bit is set.
std::uint32_t Colour(int x, int y) { return 0x102030u * static_cast<std::uint32_t>((x + 2 * y) % 16); }
// Columns 0 to 2 and row 5 are masked; the depth test expects these pixels to come out as 0.
bool Masked(int x, int y) { return x < 3 || y == 5; }

// A BMP icon image: information header, colour table, colour rows and AND mask, bottom-up.
TBytes Dib(int width, int height, int bits, bool withMask = true, std::function<std::uint8_t(int, int)> alpha = {}) {
  TBytes b;
  Put32(b, 40);
  Put32(b, width);
  // The header's height counts the colour rows and the mask rows together, so it is twice the
  // picture height.
  Put32(b, 2 * height);
  Put16(b, 1);
  Put16(b, bits);
  // Compression, image size, both resolutions and both colour counts are zero; with the fields
  // above, this fills the 40-byte header.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  // Palette depths get a full table of 1 << bits entries, so 4 bits gives 16; 24 and 32 bits get
  // none.
  const int colours = bits <= 8 ? 1 << bits : 0;
  for (int i = 0; i < colours; ++i) Put32(b, Colour(i, 0));  // entry i is Colour(i, 0)
  auto index = [](int x, int y) { return (x + 2 * y) % 16; };
  // Rows are padded to a multiple of four bytes: 32 pixels at 4 bits is 128 bits, or 16 bytes; at
  // 24 bits it is 96 bytes.
  const int stride = (width * bits + 31) / 32 * 4;
  for (int y = height - 1; y >= 0; --y) {
    TBytes row(stride, 0);
    for (int x = 0; x < width; ++x) {
      std::uint32_t c = Colour(x, y);
      switch (bits) {
        case 1:
          // Only the index's low bit fits, which is why Expected folds 1-bit pictures onto entries
          // 0 and 1. The leftmost pixel takes the byte's top bit.
          row[x / 8] |= (index(x, y) & 1) << (7 - x % 8);
          break;
        case 4:
          // Even columns take the high nibble.
          row[x / 2] |= index(x, y) << (x % 2 ? 0 : 4);
          break;
        case 8:
          row[x] = index(x, y);
          break;
        case 24:
        case 32: {
          int n = bits / 8;
          row[n * x] = c & 0xFF;
          row[n * x + 1] = (c >> 8) & 0xFF;
          row[n * x + 2] = (c >> 16) & 0xFF;
          // With no alpha function the byte is 0, yet the depth test still expects unmasked 32-bit
          // pixels with alpha 0xFF.
          if (bits == 32) row[n * x + 3] = alpha ? alpha(x, y) : 0;
        }
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  if (withMask) {
    // The AND mask has one bit per pixel, with rows also padded to four bytes: 32 pixels and 16
    // pixels both take 4 bytes.
    const int maskStride = (width + 31) / 32 * 4;
    for (int y = height - 1; y >= 0; --y) {
      TBytes row(maskStride, 0);
      for (int x = 0; x < width; ++x)
        if (Masked(x, y)) row[x / 8] |= 1 << (7 - x % 8);
      b.insert(b.end(), row.begin(), row.end());
    }
  }
  return b;
}

// One directory entry's size and bit depth, with the bytes stored for it: a BMP header and its
// rows, or a PNG.
struct Image {
  int Width, Height, Bits;
  TBytes Data;
};

TBytes Ico(const std::vector<Image>& images) {
  TBytes b;
  Put16(b, 0);
  // Reserved 0, then type 1 for an icon. The malformed test writes 2 here to make a cursor.
  Put16(b, 1);
  Put16(b, static_cast<unsigned>(images.size()));
  // The first image starts after the header and one entry per image: at 22 for one image, at 38
  // for two.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (const Image& i : images) {
    b.push_back(i.Width & 0xFF);
    b.push_back(i.Height & 0xFF);
    // The colour count is 16 for 4 bits and 0 for 24 and 32 bits; for 8 bits, 256 masks to 0.
    b.push_back(i.Bits <= 8 ? (1 << i.Bits) & 0xFF : 0);
    b.push_back(0);
    Put16(b, 1);
    Put16(b, i.Bits);
    Put32(b, static_cast<std::uint32_t>(i.Data.size()));
    Put32(b, offset);
    // Images follow in the order of their entries, so each offset is 22 plus the sizes before it.
    offset += static_cast<std::uint32_t>(i.Data.size());
  }
  for (const Image& i : images) b.insert(b.end(), i.Data.begin(), i.Data.end());
  return b;
}

// Truncates an image to size bytes, for the cut-short cases.
TBytes Short(TBytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The palette pictures index the same colours the direct ones hold, but 1 bit reaches only
// entries 0 and 1.
std::uint32_t Expected(int x, int y, int bits) {
  // For (3, 1) the index is 5, and its low bit picks entry 1, Colour(1, 0).
  if (bits == 1) return Colour(((x + 2 * y) % 16) & 1, 0);
  return Colour(x, y);
}

// mkstemp only reserves the name, so its descriptor is closed before WritePng writes the path. The
// file is read back with a 1 << 20 byte cap, then removed.
TBytes Png(const Surface& picture) {
  char path[] = "/tmp/mrv-icon-XXXXXX";
  int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  WritePng(picture, path);
  TBytes png = ReadRegularFile(path, 1 << 20);
  std::remove(path);
  return png;
}

}  // namespace

TEST(Icon, EveryDepthDecodesItsColoursAndItsMask) {
  for (int bits : {1, 4, 8, 24, 32}) {
    SCOPED_TRACE(bits);
    IconImage icon = ReadIcon(Ico({{32, 32, bits, Dib(32, 32, bits)}}));
    ASSERT_EQ(icon.Width, 32);
    ASSERT_EQ(icon.Height, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // Masked pixels must be 0; every other pixel is opaque.
        std::uint32_t want = Masked(x, y) ? 0 : 0xFF000000u | Expected(x, y, bits);
        ASSERT_EQ(icon.Pixels[y * 32 + x], want) << x << ", " << y;
      }
  }
}

TEST(Icon, A32BitImageWithAlphaNeedsNoMask) {
  // Alpha rises by 8 a column, from 0 at x 0 to 120 at x 15, and with no mask it must pass through
  // as the top byte.
  auto alpha = [](int x, int) { return static_cast<std::uint8_t>(x * 8); };
  IconImage icon = ReadIcon(Ico({{16, 16, 32, Dib(16, 16, 32, false, alpha)}}));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(icon.Pixels[y * 16 + x], (static_cast<std::uint32_t>(x * 8) << 24) | Colour(x, y)) << x << ", " << y;
}

TEST(Icon, TheImageNearest32By32WithTheMostColoursIsChosen) {
  // Two 32 by 32 entries tie on size, and the 24-bit one must win. A wanted size of 16 picks the
  // 16 by 16 entry, and 64 picks the largest, 48.
  TBytes file = Ico({{16, 16, 8, Dib(16, 16, 8)},
                     {32, 32, 4, Dib(32, 32, 4)},
                     {32, 32, 24, Dib(32, 32, 24)},
                     {48, 48, 32, Dib(48, 48, 32)}});
  IconImage icon = ReadIcon(file);
  EXPECT_EQ(icon.Width, 32);
  EXPECT_EQ(icon.Pixels[31 * 32 + 31], 0xFF000000u | Colour(31, 31)) << "24 bits, not the 4-bit palette";
  EXPECT_EQ(ReadIcon(file, 16).Width, 16);
  EXPECT_EQ(ReadIcon(file, 64).Width, 48);
}

TEST(Icon, APngImageIsDecodedWhole) {
  Surface picture(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) picture.SetPixel(x, y, Colour(x, y) ^ 0x00FF00);
  TBytes png = Png(picture);
  // The PNG is stored whole, signature first, where a BMP header would be.
  IconImage icon = ReadIcon(Ico({{32, 32, 32, png}}));
  ASSERT_EQ(icon.Width, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(icon.Pixels[y * 32 + x], 0xFF000000u | picture.Pixel(x, y));
}

TEST(Icon, MalformedFilesAreRefused) {
  const TBytes good = Ico({{32, 32, 4, Dib(32, 32, 4)}});
  // Copies the good file with one byte changed; at throws if the offset lies outside it.
  auto with = [&](std::size_t at, std::uint8_t value) {
    TBytes b = good;
    b.at(at) = value;
    return b;
  };
  auto cut = [&](std::size_t size) { return TBytes(good.begin(), good.begin() + static_cast<long>(size)); };
  const std::size_t image = 6 + 16;  // where the image's header starts
  struct Case {
    const char* Name;
    TBytes File;
  };
  // Offsets past image: +4 is the width's low byte, and +5 = 0x10 makes the width 0x1020. +11 is
  // the height's top byte, +14 the bit count, +16 the compression. The entry's offset field starts
  // at 6 + 12, so 6 + 15 sets its top byte. The 4-bit file holds 40 header bytes, 64 palette
  // bytes, 512 row bytes and 128 mask bytes, so the two last cuts fall inside the rows and one
  // byte short of the mask.
  const Case cases[] = {
      {"empty", {}},
      {"a cursor, not an icon", with(2, 2)},
      {"no images", with(4, 0)},
      {"directory cut short", cut(10)},
      {"image past the end", with(6 + 15, 0x40)},
      {"header cut short", Ico({{32, 32, 4, Short(Dib(32, 32, 4), 20)}})},
      {"header too small", with(image, 12)},
      {"three bits per pixel", with(image + 14, 3)},
      {"compressed", with(image + 16, 2)},
      {"no width", with(image + 4, 0)},
      {"too wide", with(image + 5, 0x10)},
      {"negative height", with(image + 11, 0xFF)},
      {"colour rows cut short", Ico({{32, 32, 4, Short(Dib(32, 32, 4), 40 + 64 + 100)}})},
      {"mask cut short", Ico({{32, 32, 4, Short(Dib(32, 32, 4), 40 + 64 + 512 + 127)}})},
      {"PNG signature and nothing else", Ico({{32, 32, 32, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0}}})},
  };
  // Each case must throw EInvalidGraphic rather than another exception, and the name tells which
  // case failed.
  for (const Case& c : cases) EXPECT_THROW(ReadIcon(c.File), EInvalidGraphic) << c.Name;
}

TEST(Icon, ImagesBeyondThePixelBudgetAreRefused) {
  const TBytes dib = Ico({{32, 32, 8, Dib(32, 32, 8)}});
  const TBytes png = Ico({{32, 32, 32, Png(Surface(32, 32, 0x123456))}});
  // The budget is global, so it is saved and then restored at the end.
  const std::int64_t saved = Bmp::PixelBudget();
  // One pixel under 32 × 32 refuses both the BMP and the PNG image, while exactly 1024 accepts
  // them: the limit is inclusive.
  Bmp::SetPixelBudget(32 * 32 - 1);
  EXPECT_THROW(ReadIcon(dib), EInvalidGraphic);
  EXPECT_THROW(ReadIcon(png), EInvalidGraphic);
  Bmp::SetPixelBudget(32 * 32);
  EXPECT_EQ(ReadIcon(dib).Width, 32);
  EXPECT_EQ(ReadIcon(png).Width, 32);
  Bmp::SetPixelBudget(saved);
}
