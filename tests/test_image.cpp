// TImage: its picture read from descriptions and written back as it was read, each kind of
// picture, the refusals, and the pixels of each way of placing the picture.

#include <gtest/gtest.h>

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Bmp.h"
#include "ExtCtrls.h"
#include "Png.h"
#include "Streaming.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kBack = 0x123456;  // what lies under the image

// A 4 × 2 picture, each pixel its own colour: row 0 A B C D, row 1 E F G H.
Surface Fixture() {
  Surface s(4, 2);
  const std::uint32_t colours[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080, 0xFFFFFF};
  for (int i = 0; i < 8; ++i) s.SetPixel(i % 4, i / 4, colours[i]);
  return s;
}

TBytes BmpFile(const Surface& pixels) {
  Bmp::Image image = Bmp::Blank(0, 0, 24);
  Bmp::SetPixels(image, pixels);
  return Bmp::Encode(image);
}

TBytes FileBytes(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  TBytes bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  return bytes;
}

class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/mrv-image-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    FDir = dir;
  }
  void TearDown() override { fs::remove_all(FDir); }
  fs::path Path(const char* name) const { return FDir / name; }

  // The fixture with alpha: pixel (1, 0) half transparent, (2, 0) wholly.
  TBytes PngFile() const {
    std::vector<std::uint32_t> argb(Fixture().Pixels());
    for (std::uint32_t& p : argb) p |= 0xFF000000;
    argb[1] = 0x8000FF00;
    argb[2] = 0x000000FF;
    WritePngWithAlpha(4, 2, argb, Path("fixture.png").string());
    return FileBytes(Path("fixture.png"));
  }
  // An icon whose one image is that PNG.
  TBytes IconFile() const {
    const TBytes png = PngFile();
    TBytes ico = {0, 0, 1, 0, 1, 0, 4, 2, 0, 0, 1, 0, 32, 0};
    const auto size = static_cast<std::uint32_t>(png.size());
    for (int i = 0; i < 4; ++i) ico.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    for (std::uint8_t b : {22, 0, 0, 0}) ico.push_back(b);
    ico.insert(ico.end(), png.begin(), png.end());
    return ico;
  }

  fs::path FDir;
};

// A 16 × 8 JPEG of two solid halves, red and blue, at the best quality; in CMYK as Adobe
// stores it (each byte 255 - ink), or progressive, where asked.
TBytes JpegFile(bool cmyk = false, bool progressive = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = 16;
  info.image_height = 8;
  info.input_components = cmyk ? 4 : 3;
  info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  unsigned char row[16 * 4];
  for (int x = 0; x < 16; ++x) {
    const unsigned char red = x < 8 ? 255 : 0, blue = x < 8 ? 0 : 255;
    // Red is no cyan and full magenta and yellow, blue full cyan and magenta: inverted, the
    // bytes are the colour's own channels and a black byte of 255.
    const unsigned char rgb[4] = {red, 0, blue, 255};
    for (int c = 0; c < info.input_components; ++c) row[info.input_components * x + c] = rgb[c];
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  TBytes bytes(out, out + size);
  std::free(out);
  return bytes;
}

// A progressive JPEG whose last scan comes again and again, 1,100 times: what a hostile file
// does to keep a decoder busy.
TBytes ManyScans() {
  const TBytes jpeg = JpegFile(false, true);
  std::size_t lastScan = 0;
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) lastScan = i;
  const std::size_t end = jpeg.size() - 2;  // the end-of-image marker
  TBytes file(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  for (int n = 0; n < 1100; ++n)
    file.insert(file.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(lastScan),
                jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

// Sized first, then filled: GCC 12 at -O3 sees overreads in appending to a short vector.
TBytes Counted(const TBytes& file) {
  TBytes data(4 + file.size());
  for (std::size_t i = 0; i < 4; ++i) data[i] = static_cast<std::uint8_t>(file.size() >> (8 * i));
  std::copy(file.begin(), file.end(), data.begin() + 4);
  return data;
}

TBytes PictureData(const AnsiString& className, const TBytes& data) {
  TBytes bytes(1 + className.size() + data.size());
  bytes[0] = static_cast<std::uint8_t>(className.size());
  std::copy(className.begin(), className.end(), bytes.begin() + 1);
  std::copy(data.begin(), data.end(), bytes.begin() + 1 + static_cast<std::ptrdiff_t>(className.size()));
  return bytes;
}

// Binary data as the text writer lays it out: 32 bytes a line, the brace after the last.
AnsiString Hex(const TBytes& bytes, const char* indent) {
  static const char kDigits[] = "0123456789ABCDEF";
  AnsiString text = "{";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 32 == 0) text += AnsiString("\n") + indent;
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text + "}";
}

AnsiString Description(const TBytes& data) {
  return "object Image1: TImage\n  Left = 0\n  Top = 0\n  Width = 105\n  Height = 105\n  Picture.Data = " +
         Hex(data, "    ") + "\nend\n";
}

TBytes Bytes(const AnsiString& text) { return TBytes(text.begin(), text.end()); }

std::unique_ptr<TImage> Read(const TBytes& description) {
  return std::unique_ptr<TImage>(dynamic_cast<TImage*>(CreateComponentFromDescription(description, nullptr)));
}

TBytes DataOf(const TImage& image) {
  TMemoryStream stream;
  image.Picture()->WriteData(stream);
  return stream.TakeBytes();
}

Surface Painted(TImage& image) {
  Surface target(image.Width(), image.Height(), kBack);
  image.PaintTo(target, {0, 0}, target.Bounds());
  return target;
}

}  // namespace

// Every kind real forms hold, under each of its names, read from the text and the binary
// form and written back byte for byte; each shows its picture.
TEST_F(Scratch, EveryKindOfPictureReadsAndWritesBackAsItWasRead) {
  const Surface fixture = Fixture();
  const TBytes bmp = BmpFile(fixture), png = PngFile(), jpeg = JpegFile(), ico = IconFile();
  struct Case {
    const char* cls;
    TBytes data;
    int width, height;
  };
  const Case cases[] = {
      {"TBitmap", Counted(bmp), 4, 2},
      {"TPngImage", png, 4, 2},
      {"TPNGObject", png, 4, 2},
      {"TPortableNetworkGraphic", png, 4, 2},
      {"TPortableNetworkGraphic", Counted(png), 4, 2},  // a count before it, as some writers put it
      {"TJPEGImage", Counted(jpeg), 16, 8},
      {"TJpegImage", Counted(jpeg), 16, 8},
      {"TJPEGImage", jpeg, 16, 8},
      {"TJPEGImage", Counted(JpegFile(true)), 16, 8},  // CMYK
      {"TIcon", ico, 4, 2},
      {"tpngimage", png, 4, 2},  // the name matched without regard to case, and kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls);
    const TBytes data = PictureData(c.cls, c.data);
    const AnsiString text = Description(data);
    const TBytes binary = ObjectTextToBinary(Bytes(text));
    for (const TBytes& description : {Bytes(text), binary}) {
      std::unique_ptr<TImage> image = Read(description);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->Picture()->GraphicClassName(), c.cls);
      ASSERT_EQ(image->Picture()->Width(), c.width);
      ASSERT_EQ(image->Picture()->Height(), c.height);
      EXPECT_EQ(DataOf(*image), data);
      EXPECT_EQ(WriteComponentText(*image), text);
      EXPECT_EQ(WriteComponentBinary(*image), binary);
      const Surface& shown = image->Picture()->Graphic()->DrawSurface();
      if (c.width == 4) {
        EXPECT_EQ(shown.Pixel(0, 0), 0xFF0000u);
        EXPECT_EQ(shown.Pixel(3, 1), 0xFFFFFFu);
      } else {
        // Lossy, but solid halves come back within a step or two of each channel.
        for (auto [x, expected] : {std::pair{1, 0xFF0000u}, {14, 0x0000FFu}})
          for (int shift = 0; shift < 24; shift += 8)
            EXPECT_NEAR(int(shown.Pixel(x, 4) >> shift & 0xFF), int(expected >> shift & 0xFF), 3) << x;
      }
    }
  }
}

// A picture that cannot be read is an error at its place, naming the class and why, and
// leaves the picture it had.
TEST_F(Scratch, AnUnreadablePictureIsAnErrorAtItsPlaceNamingTheClassAndWhy) {
  const TBytes png = PngFile(), jpeg = JpegFile();
  const TBytes cutPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  const TBytes cutJpeg(jpeg.begin(), jpeg.end() - 40), cutJpegHeader(jpeg.begin(), jpeg.begin() + 100);
  TBytes badCount = Counted(jpeg);
  badCount[0] ^= 1;
  const std::pair<TBytes, std::vector<AnsiString>> cases[] = {
      {PictureData("TPngImage", cutPng), {"The TPngImage picture is not valid: PNG image is not valid"}},
      {PictureData("TJPEGImage", Counted(cutJpeg)),
       {"The TJPEGImage picture is not valid: JPEG image is not valid: the file ends before its last row"}},
      {PictureData("TJpegImage", Counted(cutJpegHeader)),
       {"The TJpegImage picture is not valid: JPEG image is not valid"}},
      {PictureData("TJPEGImage", badCount), {"The TJPEGImage picture is not valid: its count of"}},
      {PictureData("TJPEGImage", Counted(ManyScans())),
       {"The TJPEGImage picture is not valid: JPEG image is not valid: it has more than 1000 scans"}},
      {PictureData("TGIFImage", png), {"Unknown picture class TGIFImage (pictures are TBitmap, TPngImage"}},
      {PictureData("TIcon", png), {"The TIcon picture is not valid: the data is neither an icon file"}},
      {PictureData("TBitmap", Counted(png)), {"The TBitmap picture is not valid: Bitmap image is not valid ("}},
      {PictureData("TBitmap", {1, 0}), {"The TBitmap picture is not valid: the data ends before the bitmap's"}},
      {{9, 'T', 'B'}, {"The picture's data ends inside its class name"}},
  };
  for (const auto& [data, expected] : cases) {
    const AnsiString text = "object Image1: TImage\n  Picture.Data = " + Hex(data, "    ") + "\nend\n";
    TImage image(nullptr);
    image.Picture()->LoadFromFile(Path("fixture.png").string());
    try {
      ReadComponentFromDescription(Bytes(text), image, {}, TDescriptionOrigin{"Form.dfm"});
      ADD_FAILURE() << "read: " << expected[0];
    } catch (const EReadError& e) {
      EXPECT_NE(e.Message().find("Image1.Picture.Data at Form.dfm:2:18"), AnsiString::npos) << e.Message();
      for (const AnsiString& part : expected) EXPECT_NE(e.Message().find(part), AnsiString::npos) << e.Message();
    }
    EXPECT_EQ(image.Picture()->GraphicClassName(), "TPngImage") << "the picture it had stays";
  }
}

// Each way of placing the picture, by the pixels: within DestRect the picture scaled as
// StretchDraw scales (column j of n takes (2j + 1) * 4 / 2n), the image's parent around it.
TEST_F(Scratch, EachModePlacesThePictureAsTheClassicPlatformDoes) {
  struct Case {
    const char* name;
    int width, height;
    bool center, stretch, proportional;
    TRect expected;
  };
  const Case cases[] = {
      {"as stored", 10, 6, false, false, false, {0, 0, 4, 2}},
      {"centred", 10, 6, true, false, false, {3, 2, 7, 4}},
      {"stretched", 10, 6, false, true, false, {0, 0, 10, 6}},
      {"proportional, smaller than the image: as stored", 10, 6, false, false, true, {0, 0, 4, 2}},
      {"proportional and stretched: to the width", 10, 8, false, true, true, {0, 0, 10, 5}},
      {"proportional and stretched, centred", 10, 8, true, true, true, {0, 1, 10, 6}},
      {"proportional and stretched: to the height", 12, 3, false, true, true, {0, 0, 6, 3}},
      {"proportional, larger than the image: shrunk", 3, 3, false, false, true, {0, 0, 3, 1}},
      {"centred, larger than the image: cut on both sides", 2, 2, true, false, false, {-1, 0, 3, 2}},
  };
  const Surface fixture = Fixture();
  fs::path bmp = Path("fixture.bmp");
  const TBytes file = BmpFile(fixture);
  std::FILE* f = std::fopen(bmp.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TImage image(nullptr);
    image.SetBounds(0, 0, c.width, c.height);
    image.Picture()->LoadFromFile(bmp.string());
    image.SetCenter(c.center);
    image.SetStretch(c.stretch);
    image.SetProportional(c.proportional);
    const TRect r = image.DestRect();
    EXPECT_EQ(r.Left, c.expected.Left);
    EXPECT_EQ(r.Top, c.expected.Top);
    EXPECT_EQ(r.Right, c.expected.Right);
    EXPECT_EQ(r.Bottom, c.expected.Bottom);
    const Surface shown = Painted(image);
    const int w = c.expected.Width(), h = c.expected.Height();
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const int i = x - c.expected.Left, j = y - c.expected.Top;
        const std::uint32_t expected =
            c.expected.Contains(x, y) ? fixture.Pixel((2 * i + 1) * 4 / (2 * w), (2 * j + 1) * 2 / (2 * h)) : kBack;
        EXPECT_EQ(shown.Pixel(x, y), expected) << x << ", " << y;
      }
  }
}

// Transparent leaves out a bitmap's bottom-left colour, stretched too; alpha and an icon's
// transparency blend whatever it says; a JPEG stays opaque.
TEST_F(Scratch, TransparencyByKindOfPicture) {
  const Surface fixture = Fixture();
  const TBytes png = PngFile(), ico = IconFile(), bmp = Counted(BmpFile(fixture));
  auto image = [&](const char* cls, const TBytes& data, bool transparent, bool stretch) {
    auto made = std::make_unique<TImage>(nullptr);
    TMemoryStream stream(PictureData(cls, data));
    made->Picture()->ReadData(stream);
    made->SetBounds(0, 0, 8, 4);
    made->SetTransparent(transparent);
    made->SetStretch(stretch);
    return made;
  };
  // (1, 0) is half transparent green: (source × 128 + target × 127) / 255, rounded.
  const std::uint32_t half = 0x099A2B;
  const std::uint32_t e = fixture.Pixel(0, 1);
  struct Case {
    const char* name;
    std::unique_ptr<TImage> image;
    std::vector<std::pair<TPoint, std::uint32_t>> pixels;
  };
  Case cases[] = {
      {"opaque bitmap", image("TBitmap", bmp, false, false), {{{0, 1}, e}, {{1, 0}, 0x00FF00}}},
      {"transparent bitmap",
       image("TBitmap", bmp, true, false),
       {{{0, 1}, kBack}, {{1, 1}, 0xFF00FF}, {{0, 0}, 0xFF0000}}},
      {"transparent bitmap, stretched",
       image("TBitmap", bmp, true, true),
       {{{0, 2}, kBack}, {{1, 3}, kBack}, {{2, 3}, 0xFF00FF}, {{0, 1}, 0xFF0000}}},
      {"PNG",
       image("TPngImage", png, false, false),
       {{{0, 0}, 0xFF0000}, {{1, 0}, half}, {{2, 0}, kBack}, {{0, 1}, e}}},
      {"PNG, stretched", image("TPngImage", png, true, true), {{{2, 1}, half}, {{3, 0}, half}, {{4, 0}, kBack}}},
      {"icon", image("TIcon", ico, false, false), {{{1, 0}, half}, {{2, 0}, kBack}, {{3, 1}, 0xFFFFFF}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Surface shown = Painted(*c.image);
    for (auto [at, expected] : c.pixels) EXPECT_EQ(shown.Pixel(at.X, at.Y), expected) << at.X << ", " << at.Y;
  }
}

// A picture file in code, told by its first bytes, stored under its kind's first name; with
// AutoSize the image takes its size.
TEST_F(Scratch, PictureFilesLoadByTheirSignatureAndAutoSizeFollows) {
  const Surface fixture = Fixture();
  const TBytes png = PngFile(), ico = IconFile(), jpeg = JpegFile(), bmp = BmpFile(fixture);
  const std::tuple<const char*, TBytes, const char*, TBytes> cases[] = {
      {"picture.bmp", bmp, "TBitmap", Counted(bmp)},      {"picture.png", png, "TPngImage", png},
      {"picture.jpg", jpeg, "TJPEGImage", Counted(jpeg)}, {"picture.ico", ico, "TIcon", ico},
      {"named-as-a.bmp", png, "TPngImage", png},
  };
  for (const auto& [name, file, cls, data] : cases) {
    SCOPED_TRACE(name);
    std::FILE* f = std::fopen(Path(name).c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    TImage image(nullptr);
    image.SetAutoSize(true);
    image.Picture()->LoadFromFile(Path(name).string());
    EXPECT_EQ(image.Picture()->GraphicClassName(), cls);
    EXPECT_EQ(DataOf(image), PictureData(cls, data));
    EXPECT_EQ(image.Width(), image.Picture()->Width());
    EXPECT_EQ(image.Height(), image.Picture()->Height());
  }
  std::FILE* f = std::fopen(Path("notes.png").c_str(), "wb");
  std::fputs("not a picture", f);
  std::fclose(f);
  TImage image(nullptr);
  image.Picture()->LoadFromFile(Path("picture.png").string());
  EXPECT_THROW(image.Picture()->LoadFromFile(Path("notes.png").string()), EInvalidGraphic);
  EXPECT_EQ(image.Picture()->GraphicClassName(), "TPngImage") << "the picture it had stays";
}
