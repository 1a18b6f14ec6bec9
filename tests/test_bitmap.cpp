// TBitmap: loading from files, streams and resources, copies that share until one changes,
// the pixels Handle gives, and the stored form of form descriptions.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Bitmap.h"
#include "Bmp.h"
#include "Canvas.h"
#include "Png.h"
#include "Resources.h"
#include "Streams.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSuite = fs::path(MRV_TEST_DATA) / "bmpsuite";
const std::string kPal8 = (kSuite / "g" / "pal8.bmp").string();
const std::string kRgb24 = (kSuite / "g" / "rgb24.bmp").string();

// Reads at most 16 MiB (1 << 24), enough for every fixture used here.
TBytes FileBytes(const std::string& path) { return ReadRegularFile(path, 1 << 24); }

// Returns the exact bytes SaveToStream writes, which is empty for an empty bitmap.
TBytes StreamBytes(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.Bytes();
}

// A directory of its own for each test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "mrv-bitmap-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why it is given the string's own writable
    // buffer.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
  }
  ~TempDir() { fs::remove_all(FPath); }
  // Joins a name onto the folder and returns it as a string, ready for the file calls.
  std::string operator/(const std::string& name) const { return (FPath / name).string(); }

 private:
  fs::path FPath;
};

}  // namespace

TEST(Bitmap, ANewBitmapIsEmpty) {
  TBitmap bitmap;
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Width(), 0);
  EXPECT_EQ(bitmap.Height(), 0);
  EXPECT_EQ(bitmap.PixelFormat(), pfDevice);
  EXPECT_TRUE(bitmap.DrawSurface().Empty());
  TMemoryStream data;
  bitmap.WriteData(data);
  EXPECT_EQ(data.Size(), 0u) << "an empty bitmap stores nothing";
  EXPECT_TRUE(StreamBytes(bitmap).empty());
}

TEST(Bitmap, LoadsAFileInItsOwnFormat) {
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  EXPECT_EQ(bitmap.Width(), 127);
  EXPECT_EQ(bitmap.Height(), 64);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  EXPECT_FALSE(bitmap.Empty());
  EXPECT_EQ(bitmap.DrawSurface(), ReadPng((kSuite / "html" / "pal8.png").string()));
  EXPECT_EQ(StreamBytes(bitmap), FileBytes(kPal8)) << "saved as it was read";
}

TEST(Bitmap, AFailedLoadRaisesAndKeepsThePicture) {
  TempDir dir;
  // The fifo, the folder and /dev/zero are paths that open nothing loadable. Each case below
  // expects EFOpenError for these rather than a read attempt.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir / "folder");
  WriteFileAtomically(dir / "empty.bmp", "", 0);
  TBytes cut = FileBytes(kPal8);
  cut.resize(cut.size() / 2);
  WriteFileAtomically(dir / "cut.bmp", cut.data(), cut.size());

  struct Case {
    std::string path;
    // True when the file opens but its bytes are no valid picture, which must raise
    // EInvalidGraphic.
    bool invalidPicture;  // else the file cannot be opened
  } cases[] = {
      {dir / "missing.bmp", false},
      {dir / "folder", false},
      {dir / "fifo", false},
      {"/dev/zero", false},
      {dir / "empty.bmp", true},
      {dir / "cut.bmp", true},
      {(kSuite / "b" / "badplanes.bmp").string(), true},
      {(fs::path(MRV_TEST_DATA) / "fuzz-regressions" / "bmp_fuzz" / "rle8-16384x16384-ends-at-once.bmp").string(),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TBitmap bitmap;
    bitmap.LoadFromFile(kRgb24);
    // This copy is compared after the failed load to prove the picture was left untouched.
    const Surface before = bitmap.DrawSurface();
    if (c.invalidPicture)
      EXPECT_THROW(bitmap.LoadFromFile(c.path), EInvalidGraphic);
    else
      EXPECT_THROW(bitmap.LoadFromFile(c.path), EFOpenError);
    EXPECT_EQ(bitmap.DrawSurface(), before);
    // The format must survive as well as the pixels: rgb24 loads as pf24bit.
    EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  }
}

TEST(Bitmap, SavesToAFileAndStreamsBackTheSameBytes) {
  TempDir dir;
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  bitmap.SaveToFile(dir / "copy.bmp");
  EXPECT_EQ(FileBytes(dir / "copy.bmp"), FileBytes(kPal8));

  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  // Rewinds so that LoadFromStream reads from the start of what was just written.
  stream.SetPosition(0);
  TBitmap back;
  back.LoadFromStream(stream);
  EXPECT_EQ(back.DrawSurface(), bitmap.DrawSurface());
  // A load consumes exactly the saved bytes and leaves the stream at its end.
  EXPECT_EQ(stream.Position(), stream.Size());

  TMemoryStream nothing;
  back.LoadFromStream(nothing);
  EXPECT_TRUE(back.Empty()) << "an empty stream holds the empty picture SaveToStream writes";
}

TEST(Bitmap, AssignCopiesThePictureAndLaterChangesStayApart) {
  TBitmap source;
  source.LoadFromFile(kRgb24);
  const Surface original = source.DrawSurface();

  TBitmap copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.DrawSurface(), original);
  // Equal addresses prove that the copy holds the source's pixels rather than duplicating them.
  EXPECT_EQ(&copy.DrawSurface(), &source.DrawSurface()) << "copies share their pixels until one changes";

  // Handle() gives the source pixels of its own before the write, so the copy keeps the original.
  source.Handle()->SetPixel(0, 0, 0x123456);
  EXPECT_EQ(source.DrawSurface().Pixel(0, 0), 0x123456u);
  EXPECT_EQ(copy.DrawSurface(), original) << "a change to the source does not reach the copy";

  // The source's handle is still out: a copy taken now must not see later writes through it.
  Surface* handle = source.Handle();
  TBitmap second;
  // The handle was taken before this Assign, so second must snapshot the pixels: writes through
  // the old handle may not show in it.
  second.Assign(&source);
  handle->SetPixel(1, 0, 0x654321);
  EXPECT_EQ(second.DrawSurface().Pixel(0, 0), 0x123456u);
  EXPECT_EQ(second.DrawSurface().Pixel(1, 0), original.Pixel(1, 0));

  copy.Handle()->SetPixel(2, 0, 0xABCDEF);
  EXPECT_EQ(source.DrawSurface().Pixel(2, 0), original.Pixel(2, 0)) << "nor a change to the copy the source";

  // Assign(nullptr) empties the bitmap; copy keeps its own pixels, including the earlier write.
  source.Assign(nullptr);
  EXPECT_TRUE(source.Empty());
  EXPECT_EQ(copy.DrawSurface().Pixel(2, 0), 0xABCDEFu) << "clearing the source leaves the copy";
}

TEST(Bitmap, AssigningABitmapToItselfKeepsThePicture) {
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  const Surface before = bitmap.DrawSurface();
  // Self-assignment must neither clear the pixels nor change the format.
  bitmap.Assign(&bitmap);
  EXPECT_EQ(bitmap.DrawSurface(), before);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
}

TEST(Bitmap, AssignRefusesWhatIsNotABitmap) {
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  TFont font;
  // A TFont is no bitmap, so Assign throws and the loaded 127-pixel-wide picture stays.
  EXPECT_THROW(bitmap.Assign(&font), EConvertError);
  EXPECT_EQ(bitmap.Width(), 127);
}

TEST(Bitmap, TheDrawingSurfaceIsBuiltOnceUntilThePictureChanges) {
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  const Surface* first = &bitmap.DrawSurface();
  EXPECT_EQ(&bitmap.DrawSurface(), first);
  // Once the bitmap owns its pixels alone, Handle hands out the same surface DrawSurface returns.
  EXPECT_EQ(bitmap.Handle(), first) << "the handle is the drawing surface itself, once unshared";
  bitmap.LoadFromFile(kRgb24);
  EXPECT_EQ(bitmap.DrawSurface(), ReadPng((kSuite / "html" / "rgb24.png").string()));
}

TEST(Bitmap, WhatIsDrawnIsWhatIsStored) {
  // An 8-bit picture stays 8-bit while every colour drawn is one of its table's; a colour the
  // table lacks makes the file 24-bit rather than be moved to the nearest entry.
  auto storesAsShown = [](const TBitmap& bitmap, TPixelFormat format) {
    TMemoryStream data;
    bitmap.WriteData(data);
    data.SetPosition(0);
    TBitmap back;
    back.ReadData(data);
    EXPECT_EQ(back.PixelFormat(), format);
    EXPECT_EQ(back.DrawSurface(), bitmap.DrawSurface());
  };

  TBitmap indexed;
  indexed.LoadFromFile(kPal8);
  const std::uint32_t inTable = indexed.DrawSurface().Pixel(5, 5);
  // Flipping the lowest bit gives a colour one step from inTable, for example 0x102030 becomes
  // 0x102031, so mapping to the nearest entry would hide the difference.
  const std::uint32_t lacking = inTable ^ 0x000001;
  const Bmp::Image table = Bmp::Decode(FileBytes(kPal8));
  // The top byte of each palette entry is masked off before comparing, so only red, green and blue
  // count.
  for (std::uint32_t entry : table.Palette) ASSERT_NE(entry & 0xFFFFFF, lacking) << "the fixture lacks the colour";
  Surface* pixels = indexed.Handle();
  EXPECT_EQ(StreamBytes(indexed), FileBytes(kPal8)) << "pixels handed out but unchanged store the same bytes";
  {
    SCOPED_TRACE("a colour of the table");
    pixels->SetPixel(0, 0, inTable);
    storesAsShown(indexed, pf8bit);
  }
  {
    SCOPED_TRACE("a colour the table lacks");
    pixels->SetPixel(1, 0, lacking);
    storesAsShown(indexed, pf24bit);
    // Only the stored form widens to 24 bits; the bitmap's own format stays pf8bit.
    EXPECT_EQ(indexed.PixelFormat(), pf8bit) << "the bitmap keeps its own format";
  }
  {
    SCOPED_TRACE("drawn over again with a colour of the table");
    // The handle from before the saves is still the bitmap's surface, so writing through it again
    // counts.
    pixels->SetPixel(1, 0, inTable);  // the handle stays live after a save
    storesAsShown(indexed, pf8bit);
  }
  {
    SCOPED_TRACE("drawn with the canvas");
    TBitmap drawn;
    drawn.LoadFromFile(kPal8);
    // lacking is split into its red, green and blue bytes. The canvas then writes exactly that
    // colour, and DrawSurface reports 0xRRGGBB equal to lacking.
    drawn.Canvas()->SetPixel(2, 2, RGB((lacking >> 16) & 0xFF, (lacking >> 8) & 0xFF, lacking & 0xFF));
    EXPECT_EQ(drawn.DrawSurface().Pixel(2, 2), lacking);
    storesAsShown(drawn, pf24bit);
  }
  {
    SCOPED_TRACE("24 bits hold any colour");
    TBitmap truecolour;
    truecolour.LoadFromFile(kRgb24);
    truecolour.Handle()->SetPixel(3, 3, 0x010203);
    storesAsShown(truecolour, pf24bit);
  }
}

TEST(Bitmap, SetSizeKeepsTheTopLeftAndFillsNewAreaBlack) {
  TBitmap bitmap;
  bitmap.SetSize(3, 2);
  // A bitmap sized from nothing is all black and 24-bit.
  EXPECT_EQ(bitmap.DrawSurface(), Surface(3, 2, 0));
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);

  bitmap.LoadFromFile(kPal8);
  const Surface before = bitmap.DrawSurface();
  bitmap.SetSize(130, 10);
  EXPECT_EQ(bitmap.Width(), 130);
  EXPECT_EQ(bitmap.Height(), 10);
  EXPECT_EQ(bitmap.PixelFormat(), pf8bit);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 130; ++x)
      ASSERT_EQ(bitmap.DrawSurface().Pixel(x, y), x < 127 ? before.Pixel(x, y) : 0u) << x << ", " << y;

  TBitmap back;
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  stream.SetPosition(0);
  back.LoadFromStream(stream);
  EXPECT_EQ(back.DrawSurface(), bitmap.DrawSurface());

  bitmap.SetWidth(0);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_THROW(bitmap.SetSize(-1, 4), EInvalidOperation);
  // A negative size is an invalid operation. 32768 by 32768, about 2^30 pixels, is refused as an
  // invalid graphic.
  EXPECT_THROW(bitmap.SetSize(1 << 15, 1 << 15), EInvalidGraphic);
}

TEST(Bitmap, PixelFormatChangesTheStoredDepth) {
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  const Surface before = bitmap.DrawSurface();
  bitmap.SetPixelFormat(pf24bit);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(bitmap.DrawSurface(), before);
  // Byte 28 of a BMP file is the bits-per-pixel field: 14 bytes of file header plus 14 into the
  // info header.
  EXPECT_EQ(StreamBytes(bitmap)[28], 24);

  bitmap.SetPixelFormat(pf1bit);
  // Converting to one bit per pixel leaves only black and white.
  for (std::uint32_t pixel : bitmap.DrawSurface().Pixels()) ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFF);
  // pf16bit is refused as a target format.
  EXPECT_THROW(bitmap.SetPixelFormat(pf16bit), EInvalidGraphic);
}

TEST(Bitmap, StoredDataIsAByteCountThenTheFile) {
  TBitmap bitmap;
  bitmap.LoadFromFile(kPal8);
  TMemoryStream data;
  bitmap.WriteData(data);
  const TBytes file = FileBytes(kPal8);
  ASSERT_EQ(data.Size(), 4 + file.size());
  const TBytes& bytes = data.Bytes();
  // The count is 4 bytes in little-endian order, followed by the file itself.
  EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24, static_cast<int>(file.size()));
  EXPECT_EQ(TBytes(bytes.begin() + 4, bytes.end()), file);

  // Reading replaces whatever picture there was, and leaves the stream after the data.
  data.Write("tail", 4);
  data.SetPosition(0);
  TBitmap other;
  other.LoadFromFile(kRgb24);
  other.ReadData(data);
  EXPECT_EQ(other.DrawSurface(), bitmap.DrawSurface());
  // The 4 bytes left are exactly the appended "tail", so reading stopped at the end of the data.
  EXPECT_EQ(data.Remaining(), 4u);

  TMemoryStream zero(TBytes{0, 0, 0, 0});
  other.ReadData(zero);
  EXPECT_TRUE(other.Empty()) << "a count of 0 is the empty picture";

  // The count promises 100 bytes but only 2 follow, so the read fails with EReadError before
  // decoding.
  TMemoryStream cut(TBytes{100, 0, 0, 0, 'B', 'M'});
  other.LoadFromFile(kRgb24);
  EXPECT_THROW(other.ReadData(cut), EReadError);
  EXPECT_EQ(other.Width(), 127) << "a failed read keeps the picture";
  // Here all 2 counted bytes are present, but "BM" alone is no bitmap, so decoding fails with
  // EInvalidGraphic.
  TMemoryStream bad(TBytes{2, 0, 0, 0, 'B', 'M'});
  EXPECT_THROW(other.ReadData(bad), EInvalidGraphic);
}

TEST(Bitmap, LoadsBitmapResourcesByNumberAndByName) {
  TBytes file = FileBytes(kPal8);
  TBytes dib(file.begin() + 14, file.end());  // a resource holds the DIB without file header
  RegisterResource(ResourceType::Bitmap, 7301, "", dib);
  RegisterResource(ResourceType::Bitmap, -1, "BACKDROP", dib);
  // Holds only 4 bytes, too few for a bitmap, so loading it raises EInvalidGraphic.
  RegisterResource(ResourceType::Bitmap, 7302, "", TBytes{40, 0, 0, 0});
  // Same bytes under the RCData type. A bitmap lookup of 7303 must therefore report it as not
  // found.
  RegisterResource(ResourceType::RCData, 7303, "", dib);
  const Surface expected = ReadPng((kSuite / "html" / "pal8.png").string());

  TBitmap bitmap;
  bitmap.LoadFromResourceID(0, 7301);
  EXPECT_EQ(bitmap.DrawSurface(), expected);
  bitmap.Assign(nullptr);
  bitmap.LoadFromResourceName(0, "Backdrop");
  EXPECT_EQ(bitmap.DrawSurface(), expected) << "names compare without regard to case";

  try {
    bitmap.LoadFromResourceID(0, 7303);
    ADD_FAILURE() << "an RCDATA resource is no bitmap";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource 7303 not found");
  }
  try {
    bitmap.LoadFromResourceName(0, "NOSUCH");
    ADD_FAILURE() << "loaded a missing resource";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource NOSUCH not found");
  }
  // Only module 0 holds the registered resources.
  EXPECT_THROW(bitmap.LoadFromResourceID(1, 7301), EResNotFound) << "module 1 holds nothing";
  EXPECT_THROW(bitmap.LoadFromResourceID(0, 7302), EInvalidGraphic);
  EXPECT_EQ(bitmap.DrawSurface(), expected) << "failed loads keep the picture";
}

TEST(Bitmap, TheCanvasDrawsOnTheBitmapsOwnPixels) {
  TBitmap source;
  source.LoadFromFile(kRgb24);
  TBitmap bitmap;
  bitmap.Assign(&source);
  TCanvas* canvas = bitmap.Canvas();
  // The canvas draws on the bitmap's own surface, not on the pixels shared with source.
  EXPECT_EQ(canvas->Handle(), bitmap.Handle());
  EXPECT_NE(canvas->Handle(), &source.DrawSurface()) << "the canvas never draws on a shared picture";

  bitmap.SetSize(5, 4);
  EXPECT_EQ(bitmap.Canvas(), canvas);
  // After SetSize the same canvas is bound to the new surface. Its clip rectangle follows the new
  // 5 by 4 size.
  EXPECT_EQ(canvas->Handle(), bitmap.Handle()) << "bound again after the picture changed";
  EXPECT_EQ(canvas->ClipRect(), (TRect{0, 0, 5, 4}));

  // A copy of a bitmap with a canvas is a copy, not a view of the canvas's pixels.
  TBitmap copy;
  copy.Assign(&bitmap);
  // Drawn after copy was taken, so copy must still show source's pixel at 0, 0.
  canvas->Handle()->SetPixel(0, 0, 0xFFFFFF);
  EXPECT_EQ(copy.DrawSurface().Pixel(0, 0), source.DrawSurface().Pixel(0, 0));
}
