// The BMP codec: every header variant and compression on small hand-built files, refusals of
// malformed input, the bmpsuite corpus against its reference pictures, and the round trip of
// stored bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Bmp.h"
#include "Png.h"
#include "SamePixels.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

// Root of the bmpsuite corpus under the test data folder; g, q and b hold the good, questionable
// and bad files, and html holds the reference PNG pictures.
const fs::path kSuite = fs::path(MRV_TEST_DATA) / "bmpsuite";

// Every corpus and regression file is read through here, with 1 << 24 (16,777,216) as the second
// argument of ReadRegularFile.
TBytes ReadFile(const fs::path& path) { return ReadRegularFile(path.string(), 1 << 24); }

// Appends the low `bytes` bytes of value, least significant first, as BMP fields are stored.
// Put(out, 0x112233, 3) appends 0x33, 0x22, 0x11, which is blue, green, red for a colour. A
// negative width cast to uint32 keeps its two's-complement bytes, so -2 written in two bytes is
// 0xFE, 0xFF.
void Put(TBytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A small BMP built field by field, so that each case says only what it changes.
struct BmpBuilder {
  // Dib writes the 12-byte layout with 16-bit sizes for 12. For any other value it writes the
  // 40-byte fields and then pads or cuts to this size, so an unknown size such as 66 still yields
  // 66 bytes.
  std::uint32_t HeaderSize = 40;
  std::int32_t Width = 2;
  // Positive stores rows bottom-up, negative top-down; the cases expect pixels back top-down
  // either way.
  std::int32_t Height = 2;
  std::uint16_t Planes = 1;
  std::uint16_t Bits = 24;
  std::uint32_t Compression = 0;
  std::uint32_t SizeImage = 0;
  std::uint32_t ClrUsed = 0;
  std::vector<std::uint32_t> Masks;    // after a 40-byte header, inside a larger one
  std::vector<std::uint32_t> Palette;  // 0x00RRGGBB; 3 bytes each in a 12-byte header
  // The default 16 bytes fit the default 2 x 2 at 24 bits: each 6-byte row pads to 8.
  TBytes Pixels = TBytes(16);          // as stored, padding included
  // Unset, File points the offset just past the colour table. Set, it can point anywhere, and the
  // DecodeDib check is skipped because a DIB has no offset field.
  std::optional<std::uint32_t> OffBits;

  // Writes the info header, the masks, the colour table and the pixels in that order with nothing
  // between them; DecodeDib reads this, and File wraps it.
  TBytes Dib() const {
    TBytes out;
    Put(out, HeaderSize, 4);
    // The 12-byte header has 2-byte width and height and no compression or colour count: 4 + 2 + 2
    // + 2 + 2 = 12.
    if (HeaderSize == 12) {
      Put(out, static_cast<std::uint32_t>(Width), 2);
      Put(out, static_cast<std::uint32_t>(Height), 2);
      Put(out, Planes, 2);
      Put(out, Bits, 2);
    } else {
      Put(out, static_cast<std::uint32_t>(Width), 4);
      Put(out, static_cast<std::uint32_t>(Height), 4);
      Put(out, Planes, 2);
      Put(out, Bits, 2);
      // Six more 4-byte fields, of which only Compression, SizeImage and ClrUsed are set, bring
      // the header to 16 + 24 = 40 bytes.
      for (std::uint32_t field : {Compression, SizeImage, 0u, 0u, ClrUsed, 0u}) Put(out, field, 4);
      // A larger header carries the masks inside it, as many as fit: a 52-byte header takes three
      // (40 + 12), a 56-byte one four.
      for (std::size_t i = 0; HeaderSize > 40 && i < Masks.size() && out.size() < HeaderSize; ++i)
        Put(out, Masks[i], 4);
      // Zero-fills up to the declared size, so a 108-byte header with three masks gets 56 zero
      // bytes; a size under 40 cuts the header instead.
      out.resize(HeaderSize);
      // With exactly 40 bytes the masks follow the header instead, as the compression 3 and 6
      // cases need. With none given, as in the bit-fields-cut-off case, the DIB ends at the
      // header.
      if (HeaderSize == 40)
        for (std::uint32_t mask : Masks) Put(out, mask, 4);
    }
    // Each entry is written as B, G, R. Outside the 12-byte header a fourth byte follows, taken
    // from bits 24-31 of the entry.
    for (std::uint32_t entry : Palette) Put(out, entry, HeaderSize == 12 ? 3 : 4);
    // Pixels follow the colour table directly, so in a DIB their place is fixed by header size,
    // masks and table length.
    out.insert(out.end(), Pixels.begin(), Pixels.end());
    return out;
  }

  // Prefixes the 14-byte file header: BM, total size, four zero bytes and the pixel offset. For
  // the default builder the DIB is 40 + 16 = 56 bytes, so the file is 70 bytes and the offset is
  // 14 + 56 - 16 = 54.
  TBytes File() const {
    TBytes dib = Dib();
    TBytes out = {'B', 'M'};
    Put(out, static_cast<std::uint32_t>(14 + dib.size()), 4);
    Put(out, 0, 4);
    Put(out, OffBits.value_or(static_cast<std::uint32_t>(14 + dib.size() - Pixels.size())), 4);
    out.insert(out.end(), dib.begin(), dib.end());
    return out;
  }
};

// Rows of 24-bit pixels as stored: B, G, R each, padded to four bytes.
TBytes Rows24(std::initializer_list<std::initializer_list<std::uint32_t>> rows) {
  TBytes out;
  // Padding is measured on the whole buffer. That works because each earlier row already ended on
  // a multiple of four: two pixels give 6 bytes, padded to 8.
  for (const auto& row : rows) {
    for (std::uint32_t p : row) Put(out, p, 3);
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

// Rows of 16- or 32-bit values, padded to four bytes.
TBytes RowsOf(int bytes, std::initializer_list<std::initializer_list<std::uint32_t>> rows) {
  TBytes out;
  // At 2 bytes a width of 2 needs no padding, and a width of 3 gives 6 bytes padded to 8; at 4
  // bytes rows never pad.
  for (const auto& row : rows) {
    for (std::uint32_t p : row) Put(out, p, bytes);
    while (out.size() % 4) out.push_back(0);
  }
  return out;
}

// Every pixel, rows top-down.
std::vector<std::uint32_t> PixelsOf(const Bmp::Image& image) { return Bmp::ToSurface(image).Pixels(); }

// A palette whose entry i is the grey i * 0x111111, so that indices read back easily.
std::vector<std::uint32_t> Greys(int count) {
  std::vector<std::uint32_t> palette;
  // Entry 15 is 0xFFFFFF. The tests read back only indices up to 15, where each entry is a
  // distinct grey.
  for (int i = 0; i < count; ++i) palette.push_back(0x111111u * static_cast<std::uint32_t>(i));
  return palette;
}

// Uses the same formula as Greys, so an expected list reads as the indices the decoder should have
// found.
std::vector<std::uint32_t> AsGreys(std::initializer_list<int> indices) {
  std::vector<std::uint32_t> out;
  for (int i : indices) out.push_back(0x111111u * static_cast<std::uint32_t>(i));
  return out;
}

// Refused with the one message a user sees, for the reason given.
::testing::AssertionResult Refused(const std::function<Bmp::Image()>& decode, std::string_view reason) {
  // Decoding must throw EInvalidBitmap. A decoded image fails, and so does a refusal whose message
  // or reason differs; any other exception type escapes to gtest.
  try {
    Bmp::Image image = decode();
    return ::testing::AssertionFailure() << "decoded a " << image.Width << " x " << image.Height << " image";
  } catch (const Bmp::EInvalidBitmap& e) {
    // Every refusal shows users the same message; only Reason tells the cases apart.
    if (e.Message() != "Bitmap image is not valid") return ::testing::AssertionFailure() << "message: " << e.Message();
    if (e.Reason() != reason) return ::testing::AssertionFailure() << "refused for: " << e.Reason();
    return ::testing::AssertionSuccess();
  }
}

// Sets the pixel budget for one test and puts the previous one back.
class BudgetScope {
 public:
  // FSaved is initialised before this body runs, so it holds the budget that was in force before
  // the new one.
  explicit BudgetScope(std::int64_t pixels) { Bmp::SetPixelBudget(pixels); }
  // Restores the saved budget even when an ASSERT leaves the test early, so the default checked at
  // the start of the budget test stays in force.
  ~BudgetScope() { Bmp::SetPixelBudget(FSaved); }

 private:
  std::int64_t FSaved = Bmp::PixelBudget();
};

::testing::AssertionResult SameAsReference(const Surface& actual, const fs::path& png, const std::string& name) {
  // Decodes the reference PNG and compares it with SamePixels, which gets the name for its failure
  // message.
  return SamePixels(actual, ReadPng(png.string()), name);
}

}  // namespace

TEST(BmpDecode, ReadsEveryHeaderVariantAndPixelLayout) {
  struct Case {
    const char* name;
    BmpBuilder bmp;
    std::vector<std::uint32_t> expected;
  };
  // Starts from the default 2 x 2, 24-bit builder and applies one lambda, so each case lists only
  // the fields it changes.
  auto make = [](auto change) {
    BmpBuilder b;
    change(b);
    return b;
  };
  const Case cases[] = {
      {"24 bits, bottom-up",
       make([](BmpBuilder& b) {
         // Stored rows run bottom-up, so the second stored row comes first in the expected
         // top-down pixels.
         b.Pixels = Rows24({{0x112233, 0x445566}, {0xAABBCC, 0xDDEEFF}});
       }),
       {0xAABBCC, 0xDDEEFF, 0x112233, 0x445566}},
      {"24 bits, top-down",
       make([](BmpBuilder& b) {
         // A negative height stores rows top-down, so the expectation keeps the stored order.
         b.Height = -2;
         b.Pixels = Rows24({{0x112233, 0x445566}, {0xAABBCC, 0xDDEEFF}});
       }),
       {0x112233, 0x445566, 0xAABBCC, 0xDDEEFF}},
      {"32 bits, the fourth byte ignored",
       make([](BmpBuilder& b) {
         b.Bits = 32;
         // The high byte differs in every pixel (0xAA, 0xFF, 0x01, 0x00), yet each expected colour
         // drops it.
         b.Pixels = RowsOf(4, {{0xAA112233, 0xFF445566}, {0x01AABBCC, 0x00DDEEFF}});
       }),
       {0xAABBCC, 0xDDEEFF, 0x112233, 0x445566}},
      {"16 bits, 5-5-5 by default",
       make([](BmpBuilder& b) {
         b.Bits = 16;
         // Five bits each of red, green and blue, from high to low: 0x7FFF is white, 0x7C00 red
         // 31, 0x0001 blue 1, and 0x0210 green 16 and blue 16. The expected values fit scaling v
         // to (v << 3) | (v >> 2): 1 → 0x08, 16 → 0x84, 31 → 0xFF.
         b.Pixels = RowsOf(2, {{0x7FFF, 0x7C00}, {0x0001, 0x0210}});
       }),
       {0x000008, 0x008484, 0xFFFFFF, 0xFF0000}},
      {"16 bits, 5-6-5 bit fields after a 40-byte header",
       make([](BmpBuilder& b) {
         b.Bits = 16;
         b.Compression = 3;
         // The masks follow the 40-byte header. 0x0020 is green 1 of 6 bits and is expected as
         // 0x04, the same repeat of high bits: (1 << 2) | (1 >> 4).
         b.Masks = {0xF800, 0x07E0, 0x001F};
         b.Pixels = RowsOf(2, {{0xF800, 0x07E0}, {0x001F, 0x0020}});
       }),
       {0x0000FF, 0x000400, 0xFF0000, 0x00FF00}},
      {"32 bits, swapped bit fields in a 52-byte header",
       make([](BmpBuilder& b) {
         b.HeaderSize = 52;
         b.Bits = 32;
         b.Compression = 3;
         // Red is in the low byte and blue in the third, so 0x00332211 reads red 0x11, green 0x22,
         // blue 0x33. 0xFF00FF00 is pure green, with its top byte outside every mask.
         b.Masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
         b.Pixels = RowsOf(4, {{0x00332211, 0x000000FF}, {0xFF00FF00, 0x00FF0000}});
       }),
       {0x00FF00, 0x0000FF, 0x112233, 0xFF0000}},
      {"32 bits, bit fields and alpha mask in a 56-byte header",
       make([](BmpBuilder& b) {
         b.HeaderSize = 56;
         b.Bits = 32;
         b.Compression = 3;
         // The alpha mask takes the top byte, and its varying values never reach the expected
         // colours.
         b.Masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
         b.Pixels = RowsOf(4, {{0x80112233, 0x00445566}, {0xFFAABBCC, 0x12DDEEFF}});
       }),
       {0xAABBCC, 0xDDEEFF, 0x112233, 0x445566}},
      {"32 bits, alpha bit fields (compression 6)",
       make([](BmpBuilder& b) {
         b.Bits = 32;
         b.Compression = 6;
         // Four masks follow a 40-byte header, with alpha in the low byte: 0x33221100 reads red
         // 0x11, green 0x22, blue 0x33.
         b.Masks = {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF};
         b.Pixels = RowsOf(4, {{0x33221100, 0x66554400}, {0xCCBBAA00, 0xFFEEDD00}});
       }),
       {0xAABBCC, 0xDDEEFF, 0x112233, 0x445566}},
      {"16 bits, 4-4-4 bit fields in a 108-byte header",
       make([](BmpBuilder& b) {
         b.HeaderSize = 108;
         b.Bits = 16;
         b.Compression = 3;
         // Three masks sit in the first 52 bytes and the rest is zero. A 4-bit value v comes back
         // as v * 0x11: 0x0008 is blue 0x88 and 0x0010 is green 0x11.
         b.Masks = {0x0F00, 0x00F0, 0x000F};
         b.Pixels = RowsOf(2, {{0x0F00, 0x0008}, {0x0FFF, 0x0010}});
       }),
       {0xFFFFFF, 0x001100, 0xFF0000, 0x000088}},
      {"8 bits in a 124-byte header", make([](BmpBuilder& b) {
         b.HeaderSize = 124;
         b.Bits = 8;
         b.Palette = Greys(256);
         // One byte per index, each row of two padded to four: stored bottom row 3 4, top row 1 2.
         b.Pixels = {3, 4, 0, 0, 1, 2, 0, 0};
       }),
       AsGreys({1, 2, 3, 4})},
      {"8 bits in the 12-byte header, 3-byte colour table", make([](BmpBuilder& b) {
         b.HeaderSize = 12;
         b.Bits = 8;
         // Each table entry is 3 bytes here, 768 in all, and the pixels follow right after them.
         b.Palette = Greys(256);
         b.Pixels = {3, 4, 0, 0, 1, 2, 0, 0};
       }),
       AsGreys({1, 2, 3, 4})},
      {"1 bit in the 12-byte header",
       make([](BmpBuilder& b) {
         b.HeaderSize = 12;
         b.Width = 3;
         b.Bits = 1;
         b.Palette = {0x0000FF, 0xFFFF00};
         // The highest bit is the leftmost pixel: bottom row 0 1 0, top row 1 0 1. Bit 0 picks
         // 0x0000FF and bit 1 picks 0xFFFF00, and each one-byte row is padded to four.
         b.Pixels = {0b01000000, 0, 0, 0, 0b10100000, 0, 0, 0};
       }),
       {0xFFFF00, 0x0000FF, 0xFFFF00, 0x0000FF, 0xFFFF00, 0x0000FF}},
      {"4 bits, odd width", make([](BmpBuilder& b) {
         b.Width = 3;
         b.Bits = 4;
         b.Palette = Greys(16);
         // High nibble first: 0xDE, 0xF0 give 13 14 15. The low nibble of 0xF0 lies past the width
         // and is ignored.
         b.Pixels = {0xDE, 0xF0, 0, 0, 0x12, 0x30, 0, 0};
       }),
       AsGreys({1, 2, 3, 13, 14, 15})},
      {"a short colour table: missing entries are black",
       make([](BmpBuilder& b) {
         b.Bits = 8;
         b.ClrUsed = 2;
         b.Palette = {0x123456, 0xABCDEF};
         // Only two entries exist, so indices 2 and 255 in the bottom row come back black, while
         // the top row's 0 1 read the two table colours.
         b.Pixels = {2, 255, 0, 0, 0, 1, 0, 0};
       }),
       {0x123456, 0xABCDEF, 0x000000, 0x000000}},
      {"RLE8: runs, an absolute run, end of line, delta and end of bitmap", make([](BmpBuilder& b) {
         b.Width = 4;
         b.Height = 3;
         b.Bits = 8;
         b.Compression = 1;
         b.ClrUsed = 16;
         b.Palette = Greys(16);
         // Pairs are count then index. 0 0 ends a line, 0 1 ends the bitmap, 0 2 dx dy moves, and
         // 0 3 starts an absolute run padded to an even length. Pixels never written read as index
         // 0: the top row's skipped first and unreached last pixel, and the middle row's fourth.
         b.Pixels = {3, 5, 1, 7, 0, 0,         // bottom row: 5 5 5 7
                     0, 3, 1, 2, 3, 0, 0, 0,   // middle row: absolute 1 2 3, padded
                     0, 2, 1, 0, 2, 9, 0, 1};  // top row: skip one, 9 9, end
       }),
       AsGreys({0, 9, 9, 0, 1, 2, 3, 0, 5, 5, 5, 7})},
      {"RLE4: alternating runs, an absolute run, end of bitmap early", make([](BmpBuilder& b) {
         b.Width = 5;
         b.Height = 3;
         b.Bits = 4;
         b.Compression = 2;
         b.Palette = Greys(16);
         // In RLE4 a run alternates the two nibbles of its byte, so 5 0x12 gives 1 2 1 2 1. The
         // absolute run of 3 nibbles takes 0x34 0x50 and already ends on an even byte count. End
         // of bitmap then leaves the whole top row at 0.
         b.Pixels = {5, 0x12, 0,    0,              // bottom row: 1 2 1 2 1
                     0, 3,    0x34, 0x50, 2, 0x66,  // middle row: absolute 3 4 5, then 6 6
                     0, 1};                         // the top row is never written
       }),
       AsGreys({0, 0, 0, 0, 0, 3, 4, 5, 6, 6, 1, 2, 1, 2, 1})},
      {"RLE8: a delta that moves up a row", make([](BmpBuilder& b) {
         b.Width = 3;
         b.Height = 2;
         b.Bits = 8;
         b.Compression = 1;
         b.ClrUsed = 16;
         b.Palette = Greys(16);
         // 1 4 puts index 4 at x 0 of the bottom row. The delta 1 1 moves right one and up one
         // row, since rows count from the bottom, so 6 lands at x 2 of the top row.
         b.Pixels = {1, 4, 0, 2, 1, 1, 1, 6, 0, 1};
       }),
       AsGreys({0, 0, 6, 4, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A refusal counts as one failure for this case instead of ending the loop.
    try {
      // The whole file and the DIB alone must give the same pixels.
      EXPECT_EQ(PixelsOf(Bmp::Decode(c.bmp.File())), c.expected);
      EXPECT_EQ(PixelsOf(Bmp::DecodeDib(c.bmp.Dib())), c.expected) << "without the file header";
    } catch (const EInvalidGraphic&) {
      ADD_FAILURE() << "refused";
    }
  }
}

TEST(BmpDecode, RefusesMalformedInputWithOneClearError) {
  struct Case {
    const char* name;
    std::function<void(BmpBuilder&)> change;
    const char* reason;
    bool asFile = true;  // else only as a DIB, whose colour table has no file header to end it
  };
  // A valid 4 x 2 RLE8 base with four grey entries, so each RLE case differs only in its stream.
  auto rle8 = [](BmpBuilder& b, TBytes stream) {
    b.Width = 4;
    b.Bits = 8;
    b.Compression = 1;
    b.ClrUsed = 4;
    b.Palette = Greys(4);
    b.Pixels = std::move(stream);
  };
  const Case cases[] = {
      {"width 0", [](BmpBuilder& b) { b.Width = 0; }, "no width or height"},
      {"height 0", [](BmpBuilder& b) { b.Height = 0; }, "no width or height"},
      {"negative width", [](BmpBuilder& b) { b.Width = -2; }, "no width or height"},
      {"two planes",
       [](BmpBuilder& b) {
         b.Planes = 2;
         b.Pixels.resize(16);
       },
       "planes not 1"},
      {"2 bits per pixel",
       [](BmpBuilder& b) {
         // The table and 8 pixel bytes are given, so only the depth is wrong.
         b.Bits = 2;
         b.Palette = Greys(4);
         b.Pixels.resize(8);
       },
       "bits per pixel"},
      {"64 bits per pixel",
       [](BmpBuilder& b) {
         // 32 bytes hold two rows of two 8-byte pixels, so only the depth is wrong.
         b.Bits = 64;
         b.Pixels.resize(32);
       },
       "bits per pixel"},
      {"16 bits in the 12-byte header",
       [](BmpBuilder& b) {
         b.HeaderSize = 12;
         // 16 bits, read after a 40-byte header, is refused in the 12-byte one.
         b.Bits = 16;
       },
       "bits per pixel"},
      {"header of 66 bytes", [](BmpBuilder& b) { b.HeaderSize = 66; }, "unknown header size"},
      {"more colours than 8 bits hold",
       [](BmpBuilder& b) {
         b.Bits = 8;
         // 257 entries is one more than 8 bits can index.
         b.ClrUsed = 257;
         b.Palette = Greys(257);
       },
       "more colours than the depth holds"},
      {"three colours for 1 bit",
       [](BmpBuilder& b) {
         b.Bits = 1;
         // Three entries exceed the two that one bit can index.
         b.ClrUsed = 3;
         b.Palette = Greys(3);
       },
       "more colours than the depth holds"},
      {"a colour table of 300 with 24 bits",
       [](BmpBuilder& b) {
         // A depth read without a table still refuses a colour count of 300.
         b.ClrUsed = 300;
         b.Palette = Greys(300);
       },
       "more colours than the depth holds"},
      {"colour table past the end",
       [](BmpBuilder& b) {
         b.Bits = 8;
         // 200 entries need 800 bytes, but only the 16 pixel bytes follow the header; this case is
         // not checked as a file.
         b.ClrUsed = 200;
       },
       "colour table cut short", false},
      {"bit fields wider than 16 bits",
       [](BmpBuilder& b) {
         b.Bits = 16;
         b.Compression = 3;
         // The red mask uses bits 16 to 20, beyond a 16-bit pixel.
         b.Masks = {0x1F0000, 0x3E0, 0x1F};
         b.Pixels.resize(8);
       },
       "bit field wider than the pixel"},
      {"bit fields with a gap",
       [](BmpBuilder& b) {
         b.Bits = 32;
         b.Compression = 3;
         // 0xFF00FF sets bits 0-7 and 16-23 with 8-15 clear, so red is not one contiguous field.
         b.Masks = {0xFF00FF, 0xFF00, 0};
         b.Pixels.resize(16);
       },
       "bit field with a gap"},
      {"bit fields with 24 bits",
       [](BmpBuilder& b) {
         b.Compression = 3;
         // The masks are well formed; only the 24-bit depth makes them refused.
         b.Masks = {0xFF0000, 0xFF00, 0xFF};
         b.Pixels.resize(16);
       },
       "compression and bits per pixel differ"},
      {"bit fields cut off",
       [](BmpBuilder& b) {
         b.Bits = 16;
         b.Compression = 3;
         // The DIB ends at 40 bytes, where a 16-bit bit-field image still needs 12 bytes of masks.
         b.Masks = {};
         b.Pixels.clear();
       },
       "header cut short"},
      {"JPEG inside",
       [](BmpBuilder& b) {
         b.Compression = 4;
         b.Pixels.resize(16);
       },
       "unknown compression"},
      {"RLE8 with 4 bits",
       [](BmpBuilder& b) {
         b.Bits = 4;
         b.Compression = 1;
         b.Palette = Greys(16);
         // RLE8 needs 8 bits; here 4 bits are declared with a valid 16-entry table and stream.
         b.Pixels = {0, 1};
       },
       "compression and bits per pixel differ"},
      {"pixels one byte short",
       [](BmpBuilder& b) {
         b.Pixels = Rows24({{1, 2}, {3, 4}});
         // 15 of the 16 bytes that two padded rows need.
         b.Pixels.pop_back();
       },
       "pixel rows cut short"},
      {"pixel offset past the end",
       [](BmpBuilder& b) {
         b.Pixels = Rows24({{1, 2}, {3, 4}});
         // The file itself is only 70 bytes long.
         b.OffBits = 10000;
       },
       "pixel offset past the end"},
      {"pixel offset inside the header",
       [](BmpBuilder& b) {
         b.Pixels = Rows24({{1, 2}, {3, 4}});
         // 30 lies inside the 14 + 40 = 54 bytes of headers.
         b.OffBits = 30;
       },
       "pixel offset inside the headers"},
      {"too many pixels",
       [](BmpBuilder& b) {
         // 16384 x 16385 = 268,451,840 pixels against the default 8192 x 8192 = 67,108,864, from a
         // two-byte stream, so the size alone is refused.
         b.Width = 1 << 14;
         b.Height = (1 << 14) + 1;
         b.Bits = 8;
         b.Compression = 1;
         b.ClrUsed = 2;
         b.Palette = Greys(2);
         b.Pixels = {0, 1};
       },
       "beyond the pixel budget"},
      {"too many pixels, top-down",
       [](BmpBuilder& b) {
         // 32768 x 32768 = 1,073,741,824 pixels. The height counts by its magnitude, and only the
         // default 16 pixel bytes follow.
         b.Width = 1 << 15;
         b.Height = -(1 << 15);
       },
       "beyond the pixel budget"},
      {"RLE top-down",
       [&](BmpBuilder& b) {
         rle8(b, {0, 1});
         // The stream is valid; only the negative height makes it top-down.
         b.Height = -2;
       },
       "RLE top-down"},
      {"RLE run past the end of the row",
       [&](BmpBuilder& b) {
         // Width 4: three pixels, then two more, reach x 5.
         rle8(b, {3, 1, 2, 1, 0, 1});
       },
       "RLE run leaves the image"},
      {"RLE absolute run past the end of the row",
       [&](BmpBuilder& b) {
         // Two pixels, then an absolute run of three padded with a zero, end at x 5.
         rle8(b, {2, 1, 0, 3, 1, 1, 1, 0});
       },
       "RLE run leaves the image"},
      {"RLE pixels above the top row",
       [&](BmpBuilder& b) {
         // Two ends of line move past both rows of a height-2 image before a pixel is written.
         rle8(b, {0, 0, 0, 0, 1, 1});
       },
       "RLE run leaves the image"},
      {"RLE delta past the image",
       [&](BmpBuilder& b) {
         // The delta moves right 5 on a row 4 wide.
         rle8(b, {0, 2, 5, 0, 0, 1});
       },
       "RLE delta leaves the image"},
      {"RLE delta above the image",
       [&](BmpBuilder& b) {
         // The delta moves up 3 rows in an image 2 high.
         rle8(b, {0, 2, 0, 3, 0, 1});
       },
       "RLE delta leaves the image"},
      {"RLE code cut in half",
       [&](BmpBuilder& b) {
         // A run of two, then a lone 0 without its second byte.
         rle8(b, {2, 1, 0});
       },
       "RLE code cut in half"},
      {"RLE absolute run cut off",
       [&](BmpBuilder& b) {
         // The absolute run claims four index bytes, but only two follow.
         rle8(b, {0, 4, 1, 1});
       },
       "RLE absolute run cut off"},
      {"RLE delta cut off",
       [&](BmpBuilder& b) {
         // The delta needs two offset bytes, and only one follows.
         rle8(b, {0, 2, 1});
       },
       "RLE delta cut off"},
  };
  // Each case breaks one thing of a file that is valid without it.
  BmpBuilder valid, validRle;
  // Two pixels of index 1, end of line, end of bitmap.
  rle8(validRle, {2, 1, 0, 0, 0, 1});
  // Both bases decode both ways, so each refusal below comes from the one change its case makes.
  for (const BmpBuilder& b : {valid, validRle}) {
    EXPECT_NO_THROW(Bmp::Decode(b.File()));
    EXPECT_NO_THROW(Bmp::DecodeDib(b.Dib()));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BmpBuilder b;
    // Each case starts from a fresh default builder, not from validRle; the RLE cases call rle8
    // themselves.
    c.change(b);
    if (c.asFile) {
      EXPECT_TRUE(Refused([&] { return Bmp::Decode(b.File()); }, c.reason));
    }
    // With OffBits set the break lies in the file header, which DecodeDib never sees.
    if (!b.OffBits) {
      EXPECT_TRUE(Refused([&] { return Bmp::DecodeDib(b.Dib()); }, c.reason));
    }
  }

  const TBytes file = valid.File();
  // The default file is 70 bytes: 54 of headers and 16 of pixels. Cuts below 54 lose header bytes,
  // and 69 loses one pixel byte. Even 0 and 1 bytes, too short for the signature, report a short
  // header.
  for (std::size_t size : {0, 1, 2, 13, 14, 17, 30, 53, 69}) {
    SCOPED_TRACE("cut to " + std::to_string(size) + " bytes");
    const char* reason = size < 54 ? "header cut short" : "pixel rows cut short";
    EXPECT_TRUE(Refused([&] { return Bmp::Decode(std::span(file.data(), size)); }, reason));
  }
  TBytes noSignature = file;
  // Only the first byte changes; the length and every other field stay valid.
  noSignature[0] = 'X';
  EXPECT_TRUE(Refused([&] { return Bmp::Decode(noSignature); }, "no BM signature")) << "without the BM signature";
}

TEST(BmpDecode, AnIconsDibHoldsItsColourRowsThenItsMask) {
  // 2 x 2 at 24 bits, bottom-up: the header counts 4 rows, the colours' and the mask's.
  BmpBuilder b;
  b.Height = 4;
  // The colour rows are bottom-up, so the second stored row is the top of the expected picture.
  b.Pixels = Rows24({{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}});
  // Two mask rows of 1 bit per pixel, each padded to 4 bytes and also bottom-up. 0x40 sets x 1 of
  // the bottom row and 0x80 sets x 0 of the top row; set bits read back as 0xFFFFFF and clear bits
  // as 0.
  for (std::uint8_t maskRow : {0x40, 0x80}) b.Pixels.insert(b.Pixels.end(), {maskRow, 0, 0, 0});
  const Bmp::IconDib icon = Bmp::DecodeIconDib(b.Dib());
  EXPECT_EQ(PixelsOf(icon.Colours), (std::vector<std::uint32_t>{0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00}));
  EXPECT_EQ(PixelsOf(icon.Mask), (std::vector<std::uint32_t>{0xFFFFFF, 0, 0, 0xFFFFFF}));

  BmpBuilder alpha;
  alpha.Height = 4;
  alpha.Bits = 32;
  // Two 32-bit colour rows fill the 16 bytes, and the two mask rows that height 4 allows are
  // absent.
  alpha.Pixels = RowsOf(4, {{0x80000001, 0x80000002}, {0x80000003, 0x80000004}});
  EXPECT_TRUE(Bmp::DecodeIconDib(alpha.Dib()).Mask.Empty()) << "a 32-bit image may leave its mask out";

  // Each copy breaks one thing of the valid icon: row order, compression, or the last byte of the
  // mask.
  BmpBuilder topDown = b, compressed = b, cut = b;
  topDown.Height = -4;
  compressed.Compression = 3;
  compressed.Masks = {0xFF0000, 0xFF00, 0xFF};
  cut.Pixels.pop_back();
  // Colours is returned only so that Refused has an image to report if nothing is thrown.
  EXPECT_TRUE(Refused([&] { return Bmp::DecodeIconDib(topDown.Dib()).Colours; }, "icon image top-down or compressed"));
  EXPECT_TRUE(
      Refused([&] { return Bmp::DecodeIconDib(compressed.Dib()).Colours; }, "icon image top-down or compressed"));
  EXPECT_TRUE(Refused([&] { return Bmp::DecodeIconDib(cut.Dib()).Colours; }, "mask cut short"));
}

TEST(BmpDecode, RefusesImagesBeyondThePixelBudget) {
  // The stream of a kilobyte that ends at once yet claims 16384 x 16384 pixels.
  auto rle8 = [](std::int32_t width, std::int32_t height) {
    BmpBuilder b;
    b.Width = width;
    b.Height = height;
    b.Bits = 8;
    b.Compression = 1;
    // 256 entries of 4 bytes make the kilobyte, and the stream 0 1 ends the bitmap at once.
    b.Palette = Greys(256);
    b.Pixels = {0, 1};
    return b;
  };
  EXPECT_EQ(Bmp::PixelBudget(), 8192 * 8192);
  EXPECT_TRUE(Refused([&] { return Bmp::Decode(rle8(1 << 14, 1 << 14).File()); }, "beyond the pixel budget"));
  EXPECT_TRUE(Refused([&] { return Bmp::DecodeDib(rle8(1 << 14, 1 << 14).Dib()); }, "beyond the pixel budget"));
  // One row past the budget is enough.
  EXPECT_TRUE(Refused([&] { return Bmp::Decode(rle8(8192, 8193).File()); }, "beyond the pixel budget"));
  // 8192 x 8192 equals the budget, so the limit is inclusive.
  EXPECT_EQ(Bmp::Decode(rle8(8192, 8192).File()).Height, 8192) << "the default budget itself is within";

  auto rgb24 = [](std::int32_t width, std::int32_t height) {
    BmpBuilder b;
    b.Width = width;
    b.Height = height;
    // Exactly the bytes the rows need, so the pixel count alone decides; a negative height counts
    // by its magnitude.
    b.Pixels = TBytes(Bmp::RowStride(width, 24) * static_cast<std::size_t>(height < 0 ? -height : height));
    return b;
  };
  struct Case {
    const char* name;
    BmpBuilder file;
    bool decodes;
  };
  const Case cases[] = {
      {"RLE8 at the budget", rle8(3, 2), true},
      {"RLE8 one row more", rle8(3, 3), false},
      {"RLE8 one column wide, too high", rle8(1, 7), false},
      {"24 bits at the budget", rgb24(2, 3), true},
      {"24 bits one row wide, too long", rgb24(7, 1), false},
      {"24 bits top-down at the budget", rgb24(6, -1), true},
      {"24 bits top-down, too high", rgb24(1, -7), false},
  };
  // Budget 6 until the end of the test. 3 x 2, 2 x 3 and 6 x 1 reach it exactly, while 3 x 3 = 9
  // and 7 pixels in a row or column exceed it, top-down as bottom-up.
  BudgetScope budget(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.decodes) {
      EXPECT_NO_THROW(Bmp::Decode(c.file.File()));
      EXPECT_NO_THROW(Bmp::DecodeDib(c.file.Dib()));
    } else {
      EXPECT_TRUE(Refused([&] { return Bmp::Decode(c.file.File()); }, "beyond the pixel budget"));
      EXPECT_TRUE(Refused([&] { return Bmp::DecodeDib(c.file.Dib()); }, "beyond the pixel budget"));
    }
  }
  // Zero, negative and above-kMaxPixels budgets throw EInvalidOperation.
  for (std::int64_t wrong : {std::int64_t{0}, std::int64_t{-1}, Bmp::kMaxPixels + 1})
    EXPECT_THROW(Bmp::SetPixelBudget(wrong), EInvalidOperation) << wrong;
  EXPECT_EQ(Bmp::PixelBudget(), 6) << "a refused budget leaves the one set";
}

TEST(BmpEncode, WritesEveryDepthBackToTheSamePixels) {
  // Sizes that leave partial bytes and padding at each depth: one pixel, one column, one row, and
  // widths 7, 9 and 33.
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 7}, {7, 1}, {9, 3}, {33, 5}};
  for (int bits : {1, 4, 8, 24, 32})
    for (auto [w, h] : sizes) {
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(w) + " x " + std::to_string(h));
      // At 8 bits and under, the colour table Blank gives is the only source of colours the test
      // can set exactly.
      Bmp::Image image = Bmp::Blank(w, h, bits);
      // Colours the depth can hold: entries of its colour table, or anything at 24 and 32 bits.
      Surface pixels(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // n spreads colours over the table or over 24-bit space. At 4 bits, x 2, y 1 gives n 27
          // and index 27 % 16 = 11; at 24 bits it gives (0x10203 * 27) & 0xFFFFFF = 0x1B3651.
          int n = x * 7 + y * 13;
          pixels.SetPixel(
              x, y, bits <= 8 ? image.Palette[static_cast<std::size_t>(n % (1 << bits))] : (0x10203u * n) & 0xFFFFFF);
        }
      Bmp::SetPixels(image, pixels);
      TBytes file = Bmp::Encode(image);
      Bmp::Image back = Bmp::Decode(file);
      // Decoding the written file must keep the depth and give back exactly the pixels set.
      EXPECT_EQ(back.BitsPerPixel, bits);
      EXPECT_EQ(Bmp::ToSurface(back), pixels);
      // Encoding the decoded image must repeat the bytes, so Decode keeps everything Encode needs.
      EXPECT_EQ(Bmp::Encode(back), file);
    }
}

TEST(BmpEncode, MapsColoursATableLacksToTheNearestEntry) {
  Bmp::Image image = Bmp::Blank(4, 1, 4);
  Surface pixels(4, 1);
  // The last three colours are not in the 4-bit table Blank gives: 0xF00A0A comes back as
  // 0xFF0000, 0x7F7F80 as 0x808080 and 0xC8C8C8 as 0xC0C0C0.
  for (auto [x, colour] : {std::pair{0, 0xFF0000u}, {1, 0xF00A0Au}, {2, 0x7F7F80u}, {3, 0xC8C8C8u}})
    pixels.SetPixel(x, 0, colour);
  Bmp::SetPixels(image, pixels);
  Surface back = Bmp::ToSurface(Bmp::Decode(Bmp::Encode(image)));
  EXPECT_EQ(back.Pixels(), (std::vector<std::uint32_t>{0xFF0000, 0xFF0000, 0x808080, 0xC0C0C0}));
}

TEST(BmpEncode, SetsPixelsExactlyOnlyWhenTheFormatHoldsEveryColour) {
  Surface inTable(3, 1);
  for (auto [x, colour] : {std::pair{0, 0xFF0000u}, {1, 0xC0C0C0u}, {2, 0xFF0000u}}) inTable.SetPixel(x, 0, colour);
  Surface oneOff = inTable;
  // 0xFF0001 is outside the table Blank gives a 4-bit image.
  oneOff.SetPixel(2, 0, 0xFF0001);

  Bmp::Image indexed = Bmp::Blank(2, 2, 4);
  const Bmp::Image before = indexed;
  // One colour needing a nearest entry is enough for false.
  EXPECT_FALSE(Bmp::SetPixelsExactly(indexed, oneOff));
  EXPECT_EQ(indexed.Width, before.Width);
  EXPECT_EQ(indexed.Rows, before.Rows) << "a refusal leaves the image as it was";
  // Every colour is in the table here, so the 2 x 2 image takes the 3 x 1 surface exactly.
  ASSERT_TRUE(Bmp::SetPixelsExactly(indexed, inTable));
  EXPECT_EQ(PixelsOf(indexed), inTable.Pixels());

  for (int bits : {24, 32}) {
    // A 0 x 0 direct image takes any colour and the surface's size.
    Bmp::Image direct = Bmp::Blank(0, 0, bits);
    ASSERT_TRUE(Bmp::SetPixelsExactly(direct, oneOff)) << bits;
    EXPECT_EQ(PixelsOf(direct), oneOff.Pixels()) << bits;
  }
}

TEST(BmpEncode, RefusesWhatItCannotWrite) {
  // Whichever of Encode and Decode throws, Refused checks only the reason; a default Image has no
  // pixels to write.
  EXPECT_TRUE(Refused([] { return Bmp::Decode(Bmp::Encode(Bmp::Image{})); }, "an image the encoder cannot write"))
      << "an empty image";
  Bmp::Image sixteen = Bmp::Blank(2, 2, 24);
  // Only the depth changes, to one the encoder does not write.
  sixteen.BitsPerPixel = 16;
  EXPECT_TRUE(Refused([&] { return Bmp::Decode(Bmp::Encode(sixteen)); }, "an image the encoder cannot write"))
      << "16 bits";
  Bmp::Image cut = Bmp::Blank(2, 2, 8);
  // One row fewer than the height claims.
  cut.Rows.pop_back();
  EXPECT_TRUE(Refused([&] { return Bmp::Decode(Bmp::Encode(cut)); }, "an image the encoder cannot write"))
      << "rows missing";
}

// --- the bmpsuite corpus

TEST(BmpSuite, EveryGoodFileDecodesToItsReferencePicture) {
  // Each good file's stem maps to the stem of its reference PNG in html. Files that differ only in
  // how they store the same picture share one reference.
  const std::map<std::string, std::string> reference = {
      {"pal1", "pal1"},           {"pal1wb", "pal1"},
      {"pal1bg", "pal1bg"},       {"pal4", "pal4"},
      {"pal4rle", "pal4"},        {"pal4gs", "pal4gs"},
      {"pal8", "pal8"},           {"pal8-0", "pal8"},
      {"pal8rle", "pal8"},        {"pal8topdown", "pal8"},
      {"pal8os2", "pal8"},        {"pal8v4", "pal8"},
      {"pal8v5", "pal8"},         {"pal8gs", "pal8gs"},
      {"pal8w124", "pal8w124"},   {"pal8w125", "pal8w125"},
      {"pal8w126", "pal8w126"},   {"pal8nonsquare", "pal8nonsquare-e"},
      {"rgb16", "rgb16"},         {"rgb16bfdef", "rgb16"},
      {"rgb16-565", "rgb16-565"}, {"rgb16-565pal", "rgb16-565"},
      {"rgb24", "rgb24"},         {"rgb24pal", "rgb24"},
      {"rgb32", "rgb24"},         {"rgb32bf", "rgb24"},
      {"rgb32bfdef", "rgb24"},
  };
  int files = 0;
  for (const auto& entry : fs::directory_iterator(kSuite / "g")) {
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    ++files;
    Surface pixels = Bmp::ToSurface(Bmp::Decode(ReadFile(entry.path())));
    auto found = reference.find(name);
    // Every file needs an entry, and the count check after the loop needs every entry to be a
    // file.
    ASSERT_NE(found, reference.end()) << "a good file without a reference picture";
    EXPECT_TRUE(SameAsReference(pixels, kSuite / "html" / (found->second + ".png"), name));
  }
  EXPECT_EQ(files, static_cast<int>(reference.size()));
}

TEST(BmpSuite, StandardUncompressedFilesRoundTripToTheSameBytes) {
  int checked = 0;
  for (const char* folder : {"g", "q"})
    for (const auto& entry : fs::directory_iterator(kSuite / folder)) {
      TBytes bytes = ReadFile(entry.path());
      // Little-endian reads of the raw header, used to choose files independently of the decoder.
      auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
      auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16); };
      // Offset 28 is bits per pixel: the 14-byte file header, then header size, width, height and
      // planes (4 + 4 + 4 + 2).
      int bits = u16(28);
      // A standard file: a 40-byte header, no compression, a depth the encoder writes, the
      // pixels right after the colour table and nothing after them.
      if (u32(14) != 40 || u32(30) != 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) continue;
      Bmp::Image image;
      // Files the decoder refuses are not round-trip candidates.
      try {
        image = Bmp::Decode(bytes);
      } catch (const EInvalidGraphic&) {
        continue;
      }
      // Offset 10 is the pixel offset and offset 2 the file size. The pixels must follow the 54
      // bytes of headers and 4-byte table entries directly, and the file must end with them.
      if (u32(10) != 54 + 4 * static_cast<std::uint32_t>(image.PaletteCount) || u32(2) != bytes.size()) continue;
      SCOPED_TRACE(entry.path().filename().string());
      ++checked;
      // Compared byte for byte, so Encode must write every field, padding and table as these files
      // do.
      EXPECT_EQ(Bmp::Encode(image), bytes);
    }
  // Guards against the filters leaving the loop with nothing to test.
  EXPECT_GE(checked, 15) << "the corpus holds at least this many standard files";
}

TEST(BmpSuite, BadFilesAreRefusedOrDecodedWithinTheirBytes) {
  // Refused: the file cannot be read as what it claims, for the reason given. Decoded (no
  // reason): the damage lies in fields the decoder does not need (sizes, densities) or in
  // indices the colour table lacks.
  const std::map<std::string, const char*> refusal = {
      {"badbitcount", "bits per pixel"},
      {"badbitssize", nullptr},
      {"baddens1", nullptr},
      {"baddens2", nullptr},
      {"badfilesize", nullptr},
      {"badheadersize", "unknown header size"},
      {"badpalettesize", "more colours than the depth holds"},
      {"badplanes", "planes not 1"},
      {"badrle", "RLE run leaves the image"},
      {"badrle4", "RLE run leaves the image"},
      {"badrle4bis", "RLE delta leaves the image"},
      {"badrle4ter", "RLE delta leaves the image"},
      {"badrlebis", "RLE delta leaves the image"},
      {"badrleter", "RLE delta leaves the image"},
      {"badwidth", "no width or height"},
      {"pal8badindex", nullptr},
      {"reallybig", "beyond the pixel budget"},
      {"rgb16-880", nullptr},
      {"rletopdown", "RLE top-down"},
      {"shortfile", "pixel rows cut short"},
  };
  for (const auto& entry : fs::directory_iterator(kSuite / "b")) {
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    auto expected = refusal.find(name);
    // A null reason means the file must decode and convert to a surface without throwing.
    ASSERT_NE(expected, refusal.end()) << "a bad file without an expectation";
    TBytes bytes = ReadFile(entry.path());
    if (!expected->second)
      EXPECT_NO_THROW(Bmp::ToSurface(Bmp::Decode(bytes)));
    else
      EXPECT_TRUE(Refused([&] { return Bmp::Decode(bytes); }, expected->second));
  }
}

TEST(BmpSuite, QuestionableFilesDecodeOrAreRefusedCleanly) {
  // Those the decoder reads, with the reference the suite gives; skipped RLE pixels take
  // colour 0, as in the suite's "-0" pictures.
  const std::map<std::string, std::string> reference = {
      {"pal8offs", "pal8"},
      {"pal8os2-hs", "pal8"},
      {"pal8os2-sz", "pal8"},
      {"pal8os2sp", "pal8"},
      {"pal8os2v2", "pal8"},
      {"pal8os2v2-16", "pal8"},
      {"pal8os2v2-sz", "pal8"},
      {"pal8os2v2-40sz", "pal8"},
      {"pal4rletrns", "pal4rletrns-0"},
      {"pal8rletrns", "pal8rletrns-0"},
      {"pal4rlecut", "pal4rlecut-0"},
      {"pal8rlecut", "pal8rlecut-0"},
      {"rgb32h52", "rgb24"},
      {"rgb32-xbgr", "rgb24"},
      {"rgb32fakealpha", "rgb24"},
      {"rgb16-231", "rgb16-231"},
      {"rgb16faketrns", "rgb16"},
  };
  // Files with a reference must match it. Any other file may decode or be refused, but a refusal
  // must carry the user-facing message.
  for (const auto& entry : fs::directory_iterator(kSuite / "q")) {
    std::string name = entry.path().stem().string();
    SCOPED_TRACE(name);
    TBytes bytes = ReadFile(entry.path());
    auto found = reference.find(name);
    if (found != reference.end()) {
      EXPECT_TRUE(
          SameAsReference(Bmp::ToSurface(Bmp::Decode(bytes)), kSuite / "html" / (found->second + ".png"), name));
      continue;
    }
    // Exceptions outside EInvalidGraphic are not caught and fail the test.
    try {
      Bmp::ToSurface(Bmp::Decode(bytes));
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
  }
}

TEST(BmpSuite, FuzzRegressionsAndTheCorpusNeverCrashTheDibDecoder) {
  // Every input, also read as a resource DIB from just past the file header; inputs the
  // fuzzer once crashed on are kept beside the corpus. A folder gone missing would silently
  // test nothing, so it fails.
  std::vector<fs::path> inputs;
  // The x folder is read only here, as are the fuzz regressions.
  for (const char* folder : {"bmpsuite/g", "bmpsuite/b", "bmpsuite/q", "bmpsuite/x", "fuzz-regressions/bmp_fuzz"}) {
    fs::path dir = fs::path(MRV_TEST_DATA) / folder;
    if (!fs::is_directory(dir) || fs::is_empty(dir)) {
      ADD_FAILURE() << "no inputs in " << dir;
      continue;
    }
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  for (const fs::path& path : inputs) {
    SCOPED_TRACE(path.string());
    TBytes bytes = ReadFile(path);
    for (std::size_t skip : {std::size_t{0}, std::size_t{14}}) {
      // Files shorter than 14 bytes are read only as a whole file.
      if (skip > bytes.size()) continue;
      // At skip 14 the span starts where the info header sits in a full file.
      std::span<const std::uint8_t> input(bytes.data() + skip, bytes.size() - skip);
      try {
        Bmp::Image image = skip ? Bmp::DecodeDib(input) : Bmp::Decode(input);
        // Whatever decodes must survive Encode and Decode with its rows unchanged; a refusal
        // anywhere in this chain must carry the one message.
        EXPECT_EQ(Bmp::Decode(Bmp::Encode(image)).Rows, image.Rows);
      } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Bitmap image is not valid");
      }
    }
  }
}
