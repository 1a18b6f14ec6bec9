// mrvform end to end: its verbs on files in a scratch directory, exit statuses and messages.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <vector>

#include <png.h>

#include "Bitmap.h"
#include "Icon.h"
#include "Png.h"
#include "Streaming.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int status;
  AnsiString out, err;
};

class MrvformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mrvform-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
  }
  void TearDown() override { fs::remove_all(Dir); }

  AnsiString Path(const AnsiString& name) const { return (Dir / name).string(); }
  void Write(const AnsiString& name, const AnsiString& bytes) const {
    WriteFileAtomically(Path(name), bytes.data(), bytes.size());
  }
  AnsiString Read(const AnsiString& name) const {
    TBytes b = ReadRegularFile(Path(name), 1 << 24);
    return AnsiString(b.begin(), b.end());
  }
  std::set<AnsiString> Files() const {
    std::set<AnsiString> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.insert(e.path().filename().string());
    return names;
  }

  // Arguments go through the shell in single quotes; none of ours holds one.
  Result Run(const std::vector<AnsiString>& args) const {
    AnsiString command = "'" MRV_BIN_DIR "/mrvform'";
    for (const AnsiString& a : args) command += " '" + a + "'";
    command += " >'" + Path(".out") + "' 2>'" + Path(".err") + "'";
    int status = std::system(command.c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
    fs::remove(Path(".out"));
    fs::remove(Path(".err"));
    return r;
  }

  fs::path Dir;
};

const AnsiString kForm =
    "object Form1: TForm1\n"
    "  Caption = 'Demo'\n"
    "  object Panel1: TPanel\n"
    "    Bitmap.Data = {\n"
    "      3A000000424D3A00000000000000360000002800000001000000010000000100\n"
    "      18000000000004000000000000000000000000000000000000000000FF00}\n"
    "  end\n"
    "end\n";

TEST_F(MrvformTest, ConvertsBothWaysAndPrints) {
  Write("form.dfm", kForm);
  ASSERT_EQ(Run({"convert", "--to", "binary", Path("form.dfm"), Path("form.bin")}).status, 0);
  TBytes expected = FormDescriptionToBinary(TBytes(kForm.begin(), kForm.end()), TBinaryForm::File);
  EXPECT_EQ(Read("form.bin"), AnsiString(expected.begin(), expected.end()));
  ASSERT_EQ(Run({"convert", "--to", "stream", Path("form.bin"), Path("form.res")}).status, 0);
  TBytes stream = ObjectTextToBinary(TBytes(kForm.begin(), kForm.end()));
  EXPECT_EQ(Read("form.res"), AnsiString(stream.begin(), stream.end()));

  ASSERT_EQ(Run({"convert", "--to", "text", Path("form.bin"), Path("back.dfm")}).status, 0);
  EXPECT_EQ(Read("back.dfm"), kForm);
  ASSERT_EQ(Run({"convert", "--to", "binary", Path("form.bin"), Path("again.bin")}).status, 0);
  EXPECT_EQ(Read("again.bin"), Read("form.bin"));

  for (const char* input : {"form.dfm", "form.bin"}) {
    Result printed = Run({"print", Path(input)});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, kForm) << input;
  }
}

const AnsiString kSettings = MRV_TEST_DATA "/forms/Settings.dfm";

// What a program that saves its form writes: the platform's own classes and their stored
// values, cursors by name, a wide caption as the code page holds it.
TEST_F(MrvformTest, ResaveWritesWhatTheComponentsStore) {
  Write("form.dfm",
        "object Form1: TForm1\r\n  Caption = 'Na'#239've '#8594' on'\r\n  ClientHeight = 40\r\n  ClientWidth = 60\r\n"
        "  object Hint: TLabel\r\n    Left = 4\r\n    Cursor = crHourGlass\r\n    Caption = 'x'\r\n  end\r\nend\r\n");
  Result r = Run({"resave", Path("form.dfm"), Path("out.dfm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const AnsiString text = Read("out.dfm");
  EXPECT_NE(text.find("  Caption = 'Na\xEFve ? on'\n"), AnsiString::npos) << text;
  EXPECT_NE(text.find("    Cursor = crHourGlass\n"), AnsiString::npos) << text;
  EXPECT_EQ(text.find('\r'), AnsiString::npos);

  // Saved again, the same; in binary, the description file of the same text.
  ASSERT_EQ(Run({"resave", Path("out.dfm"), Path("again.dfm")}).status, 0);
  EXPECT_EQ(Read("again.dfm"), text);
  ASSERT_EQ(Run({"resave", Path("form.dfm"), Path("out.bin"), "--to", "binary"}).status, 0);
  const AnsiString binary = Read("out.bin");
  ASSERT_FALSE(binary.empty());
  EXPECT_EQ(static_cast<unsigned char>(binary[0]), 0xFF);
  EXPECT_EQ(FormDescriptionToText(TBytes(binary.begin(), binary.end())), text);
  ASSERT_EQ(Run({"resave", Path("out.bin"), Path("back.bin")}).status, 0) << "a binary input stays binary";
  EXPECT_EQ(Read("back.bin"), binary);
}

TEST_F(MrvformTest, RenderSkippingUnknownDrawsPlaceholdersAndListsEachNameOnce) {
  Result r = Run({"render", "--skip-unknown", kSettings, Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"property TForm.BorderIcons", "property TForm.OldCreateOrder", "property TForm.Menu",
                           "class TImage", "class TPageControl", "class TTabSheet", "class TMenuItem"}) {
    const AnsiString line = AnsiString("mrvform render: skipped ") + name + "\n";
    std::size_t at = r.err.find(line);
    EXPECT_NE(at, AnsiString::npos) << name << ": " << r.err;
    EXPECT_EQ(r.err.find(line, at + 1), AnsiString::npos) << name << " twice";
  }
  EXPECT_EQ(r.err.find("Caption"), AnsiString::npos) << "the properties of a placeholder are its class's";

  const Surface png = ReadPng(Path("out.png"));
  ASSERT_EQ(png.Width(), 300);
  ASSERT_EQ(png.Height(), 180);
  const std::uint32_t face = png.Pixel(150, 174);
  // Logo: an outline of 90 × 60 at (200, 8), the form's colour inside.
  for (auto [x, y] : {std::pair{200, 8}, {289, 8}, {200, 67}, {289, 67}, {245, 67}, {200, 40}})
    EXPECT_EQ(png.Pixel(x, y), 0x000000u) << x << ", " << y;
  EXPECT_EQ(png.Pixel(250, 50), face);
  EXPECT_EQ(png.Pixel(290, 68), face);
  // The label inside the tab sheet inside the page control shows where it is described.
  EXPECT_EQ(png.Pixel(8, 76), 0x000000u);
  EXPECT_EQ(png.Pixel(115, 103), 0xFFFF00u);
  EXPECT_EQ(png.Pixel(19, 104), 0xFFFF00u);
  EXPECT_EQ(png.Pixel(118, 106), face);
}

TEST_F(MrvformTest, PictureWritesTheBitmapAsThePlatformDecodesIt) {
  const AnsiString bmp = MRV_TEST_DATA "/bmpsuite/g/pal4.bmp";
  Result r = Run({"picture", bmp, Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  TBitmap bitmap;
  bitmap.LoadFromFile(bmp);
  EXPECT_EQ(ReadPng(Path("out.png")), bitmap.DrawSurface());
}

// A PNG's pixels as 0xAARRGGBB, its transparency kept.
std::vector<std::uint32_t> ReadArgb(const AnsiString& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint32_t> pixels;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return pixels;
}

TEST_F(MrvformTest, IconWritesTheImageScaledWithItsTransparency) {
  const AnsiString ico = MRV_SOURCE_DIR "/src/demo/MrvDemo.ico";
  const IconImage icon = ReadIcon(ReadRegularFile(ico, 1 << 20), 32);
  ASSERT_EQ(icon.Width, 32);
  for (int size : {32, 64, 128}) {
    SCOPED_TRACE(size);
    Result r = Run({"icon", IntToStr(size), ico, Path("icon.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::vector<std::uint32_t> png = ReadArgb(Path("icon.png"), w, h);
    ASSERT_EQ(w, size);
    ASSERT_EQ(h, size);
    ASSERT_EQ(png.size(), static_cast<std::size_t>(size) * size);
    const int factor = size / 32;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(png[static_cast<std::size_t>(y) * size + x], icon.Pixels[(y / factor) * 32 + x / factor])
            << x << ", " << y;
  }
}

TEST_F(MrvformTest, PaletteListsOnePagePerLine) {
  Result r = Run({"palette"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex("([A-Za-z0-9_ ]+:( T[A-Za-z0-9_]+)+\n)*"))) << r.out;
}

TEST_F(MrvformTest, FailuresExitNonZeroWithAMessageAndWriteNothing) {
  Write("form.dfm", kForm);
  Write("settings.dfm", Read(kSettings));
  Write("bad.dfm", "object Form1: TForm1\n  Caption = 'open\nend\n");
  TBytes binary = ObjectTextToBinary(TBytes(kForm.begin(), kForm.end()));
  Write("cut.bin", AnsiString(binary.begin(), binary.begin() + 30));
  struct Case {
    std::vector<AnsiString> args;
    int status;
    AnsiString message;
  } cases[] = {
      {{}, 2, "usage: mrvform VERB ARGUMENTS"},
      {{"frobnicate"}, 2, "mrvform: unknown verb \"frobnicate\""},
      {{"convert", "--to", "text", Path("form.dfm")}, 2, "mrvform convert: expected 4 arguments, got 3"},
      {{"convert", "--to", "xml", Path("form.dfm"), Path("out")}, 2, "--to takes text, binary or stream, not \"xml\""},
      {{"convert", "--from", "text", Path("form.dfm"), Path("out")}, 2, "expected --to text, binary or stream"},
      {{"resave", Path("form.dfm")}, 2, "mrvform resave: expected 2 arguments, or 4 with --to, got 1"},
      {{"resave", Path("form.dfm"), Path("out"), "--to", "xml"}, 2, "--to takes text, binary or stream"},
      {{"resave", Path("settings.dfm"), Path("out")},
       1,
       "mrvform: " + Path("settings.dfm") +
           ": Error reading SettingsDlg.BorderIcons at line 4, column 3: "
           "property BorderIcons does not exist"},
      {{"render", Path("settings.dfm"), Path("out.png")}, 1, "property BorderIcons does not exist"},
      {{"render", "--skip-unknown", Path("bad.dfm"), Path("out.png")}, 1, "Unterminated string"},
      {{"convert", "--to", "binary", Path("bad.dfm"), Path("out")},
       1,
       "mrvform: " + Path("bad.dfm") + ": Unterminated string at line 2, column 13"},
      {{"convert", "--to", "text", Path("cut.bin"), Path("out")},
       1,
       "mrvform: " + Path("cut.bin") + ": Description ends"},
      {{"convert", "--to", "text", Path("missing.dfm"), Path("out")}, 1, "mrvform: Cannot open file"},
      {{"convert", "--to", "text", Dir.string(), Path("out")}, 1, "It is a directory"},
      {{"convert", "--to", "text", Path("form.dfm"), Path("no/such/dir/out")}, 1, "mrvform: Cannot create file"},
      {{"print", Path("cut.bin")}, 1, "at byte"},
      {{"print"}, 2, "expected 1 argument, got 0"},
      {{"picture", Path("form.dfm"), Path("out")}, 1, "mrvform: "},
      {{"picture", Path("missing.bmp"), Path("out")}, 1, "mrvform: "},
      {{"palette", "extra"}, 2, "expected 0 arguments, got 1"},
      {{"icon", "8", Path("form.dfm"), Path("out")}, 2, "SIZE is a number of pixels from 16 to 512, not '8'"},
      {{"icon", "32", Path("form.dfm"), Path("out")}, 1, "mrvform: " + Path("form.dfm") + ": "},
  };
  const std::set<AnsiString> before = Files();
  for (const Case& c : cases) {
    Result r = Run(c.args);
    AnsiString what = c.args.empty() ? "(no arguments)" : c.args[0] + " " + c.args.back();
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), AnsiString::npos) << what << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << what;
    EXPECT_EQ(Files(), before) << what;
  }
}

}  // namespace
