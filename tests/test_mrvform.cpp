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
#include "Murvane.h"
#include "Png.h"
#include "Streaming.h"
#include "Text.h"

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
  // Its stored 100 × 20 were a wider font's: fitted to 'Inside', it ends well inside them.
  EXPECT_EQ(png.Pixel(18, 86), 0xFFFF00u);
  EXPECT_EQ(png.Pixel(50, 98), 0xFFFF00u);
  EXPECT_EQ(png.Pixel(19, 104), face);
  EXPECT_EQ(png.Pixel(115, 103), face);
  EXPECT_EQ(png.Pixel(118, 106), face);
}

// Every problem of a description in one run, each where the author wrote it, in the order
// they stand: after a syntax error the check reads on, a class it lacks still has what is
// inside it checked, and the warnings come from the components the read built.
TEST_F(MrvformTest, CheckListsEveryProblemWithItsLineAndColumn) {
  Write("broken.dfm",
        "object Broken: TForm\n"                                                 // 1
        "  ClientWidth = 200\n"                                                  // 2
        "  ClientHeight = 120\n"                                                 // 3
        "  object Tiled: TMurvane\n"                                             // 4
        "    Left = 8\n"                                                         // 5
        "    Width = 60\n"                                                       // 6
        "    Height = 50\n"                                                      // 7
        "    CaptonBorder = cbLeft\n"                                            // 8
        "    Alignment = taCentre\n"                                             // 9
        "    Color = clNavyBlue\n"                                               // 10
        "    Caption = 'A caption far too long for it'\n"                        // 11
        "    Picture = 'no-such-picture.bmp'\n"                                  // 12
        "    Top = 'high'\n"                                                     // 13
        "    object Inside: TLabel\n"                                            // 14
        "      Left = 300\n"                                                     // 15
        "      Caption = 'Out of sight'\n"                                       // 16
        "    end\n"                                                              // 17
        "  end\n"                                                                // 18
        "  object Tiled: TGauge\n"                                               // 19
        "    object Within: TLabel\n"                                            // 20
        "      Caption = 'x'\n"                                                  // 21
        "      Colour = clRed\n"                                                 // 22
        "    end\n"                                                              // 23
        "  end\n"                                                                // 24
        "  object Cut: TLabel\n"                                                 // 25
        "    Left = 80\n    Width = 20\n    Height = 8\n    AutoSize = False\n"  // 26-29
        "    Caption = 'Cut short'\n"                                            // 30
        "    Caption = 'open\n"                                                  // 31
        "    Top = = 3\n"                                                        // 32
        "    Left = 81\n"                                                        // 33
        "  end\n"                                                                // 34
        "end\n");
  const AnsiString file = Path("broken.dfm");
  const char* const expected[] = {
      ":4:3: warning: Tiled: the caption takes $ pixels, its band has 58 [caption-cut]",
      ":8:5: error: Tiled.CaptonBorder: property CaptonBorder does not exist; did you mean CaptionBorder? "
      "[unknown-property]",
      ":9:17: error: Tiled.Alignment: 'taCentre' is not one of taLeftJustify, taRightJustify, taCenter [bad-value]",
      ":10:13: error: Tiled.Color: 'clNavyBlue' is not a colour name [bad-value]",
      ":12:15: error: Tiled.Picture: the picture file no-such-picture.bmp does not exist [missing-picture]",
      ":13:11: error: Tiled.Top: expected an integer, found a string [bad-value]",
      ":14:5: warning: Inside lies wholly outside Tiled [outside-parent]",
      ":19:3: error: Class TGauge not found [unknown-class]",
      ":19:3: error: Tiled: A component named Tiled already exists [duplicate-name]",
      ":22:7: error: Within.Colour: property Colour does not exist; did you mean Color? [unknown-property]",
      ":25:3: warning: Cut: its 20 x 8 cut its text, which takes 52 x 13 [label-cut]",
      ":31:15: error: Unterminated string [syntax]",
      ":32:11: error: Value expected [syntax]",
  };
  AnsiString want;
  for (const char* line : expected) want += file + line + "\n";
  // The one number the font decides: the caption's width in the panel's own font.
  TMurvane panel(nullptr);
  want.replace(want.find('$'), 1, IntToStr(MeasureText(*panel.Font(), "A caption far too long for it")));
  Result r = Run({"check", file});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, want);

  Result json = Run({"check", "--format", "json", file});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out.rfind("[\n  {\"file\": \"" + file + "\", \"line\": 4, \"column\": 3, ", 0), 0u) << json.out;
  EXPECT_NE(json.out.find("\"severity\": \"error\", \"message\": \"Unterminated string\", \"code\": \"syntax\"},\n"),
            AnsiString::npos)
      << json.out;
}

// The demo's form is clean; forms of programs in use name what the platform lacks, a binary
// one at its byte; warnings alone leave the status 0; a bad command line is 2.
TEST_F(MrvformTest, CheckOnCleanRealAndBinaryFormsAndItsExitStatus) {
  Result demo = Run({"check", MRV_SOURCE_DIR "/src/demo/DemoForm.dfm"});
  EXPECT_EQ(demo.status, 0) << demo.out;
  EXPECT_EQ(demo.out, "");

  const AnsiString settings = kSettings;
  Result real = Run({"check", settings, MRV_TEST_DATA "/forms/SettingsBinary.dfm"});
  EXPECT_EQ(real.status, 1);
  for (const AnsiString& line :
       {settings + ":4:3: error: SettingsDlg.BorderIcons: property BorderIcons does not exist [unknown-property]",
        settings + ":32:3: error: Class TImage not found [unknown-class]",
        settings + ":62:7: error: Class TSpinEdit not found [unknown-class]",
        AnsiString(MRV_TEST_DATA "/forms/SettingsBinary.dfm: byte 1395: error: Class TMenuItem not found "
                                 "[unknown-class]")})
    EXPECT_NE(real.out.find(line + "\n"), AnsiString::npos) << line << "\n" << real.out;

  Write("warned.dfm",
        "object W: TForm\n  ClientWidth = 50\n  ClientHeight = 50\n"
        "  object Far: TLabel\n    Left = 90\n    Caption = 'x'\n  end\nend\n");
  Result warned = Run({"check", Path("warned.dfm")});
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.out, Path("warned.dfm") + ":4:3: warning: Far lies wholly outside W [outside-parent]\n");

  EXPECT_EQ(Run({"check"}).status, 2);
  EXPECT_EQ(Run({"check", "--format", "xml", Path("warned.dfm")}).status, 2);
  Result missing = Run({"check", Path("missing.dfm")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out.rfind(Path("missing.dfm") + ": error: ", 0), 0u) << missing.out;
}

// Every well-formed description renders: a value the platform cannot take is skipped too,
// and noted once however often it stands there.
TEST_F(MrvformTest, RenderSkippingUnknownSkipsValuesThePlatformCannotTake) {
  Write("values.dfm",
        "object V: TForm\n  ClientWidth = 40\n  ClientHeight = 30\n  Color = clNavyBlue\n"
        "  object A: TMurvane\n    Width = 20\n    Height = 20\n    Alignment = taCentre\n  end\n"
        "  object B: TMurvane\n    Width = 20\n    Height = 20\n    Alignment = taCentre\n  end\n"
        "  object A: TLabel\n  end\n"
        "end\n");
  Result r = Run({"render", "--skip-unknown", Path("values.dfm"), Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "mrvform render: skipped value of V.Color: 'clNavyBlue' is not a colour name\n"
            "mrvform render: skipped value of A.Alignment: 'taCentre' is not one of taLeftJustify, taRightJustify, "
            "taCenter\n"
            "mrvform render: skipped value of B.Alignment: 'taCentre' is not one of taLeftJustify, taRightJustify, "
            "taCenter\n"
            "mrvform render: skipped duplicate name A: A component named A already exists\n");
  EXPECT_EQ(ReadPng(Path("out.png")).Width(), 40);
  EXPECT_EQ(Run({"render", Path("values.dfm"), Path("out.png")}).status, 1) << "without --skip-unknown";
}

// What a description may say of a class, in the order a description lists it: each row's
// type, default, the writer's rule for storing it and an enumeration's names.
TEST_F(MrvformTest, PropertiesListWhatADescriptionMaySayOfAClass) {
  Result panel = Run({"properties", "TMurvane"});
  ASSERT_EQ(panel.status, 0) << panel.err;
  EXPECT_EQ(panel.out.rfind("TMurvane (TCustomPanel)\n  Tag: integer; default 0; stored when not 0\n", 0), 0u);
  const char* const rows[] = {
      "  Caption: string; default empty; stored when not empty\n"
      "  Picture: string; default empty; stored when not empty, while the panel shows a picture\n",
      "  CaptionBorder: enumeration of cbTop cbLeft cbRight cbBottom cbNone; default cbTop; stored when not cbTop\n"
      "  WallPaper: enumeration of wpWallPaper wpOnce wpAuto; default wpAuto; stored when not wpAuto\n",
      "  Font: object; stored each of its values by its own rule, while ParentFont is off\n"
      "  Color: colour; default clWindow (a new one holds clBtnFace); stored always, while ParentColor is off\n",
  };
  for (const char* row : rows) EXPECT_NE(panel.out.find(row), AnsiString::npos) << row << panel.out;
  EXPECT_NE(Run({"properties", "TForm"}).out.find("  Width: integer; stored never: ClientWidth is\n"),
            AnsiString::npos);

  Result all = Run({"properties", "--format", "json"});
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(all.out.rfind("[\n  {\"class\": \"TForm\", \"parent\": \"TControl\", \"properties\": [", 0), 0u);
  EXPECT_NE(all.out.find("{\"name\": \"Alignment\", \"type\": \"enumeration\", \"default\": \"taLeftJustify\", "
                         "\"stored\": \"when not taLeftJustify\", \"values\": [\"taLeftJustify\", \"taRightJustify\", "
                         "\"taCenter\"]}"),
            AnsiString::npos);
  for (const char* c : {"TForm", "TLabel", "TMurvane"})
    EXPECT_NE(all.out.find(AnsiString("{\"class\": \"") + c + "\""), AnsiString::npos) << c;

  EXPECT_EQ(Run({"properties", "TNoSuchClass"}).status, 1);
  EXPECT_EQ(Run({"properties", "TForm", "TLabel"}).status, 2);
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
       "mrvform: Error reading SettingsDlg.BorderIcons at " + Path("settings.dfm") +
           ":4:3: property BorderIcons does not exist"},
      {{"render", Path("settings.dfm"), Path("out.png")}, 1, "property BorderIcons does not exist"},
      {{"render", "--skip-unknown", Path("bad.dfm"), Path("out.png")}, 1, "Unterminated string"},
      {{"convert", "--to", "binary", Path("bad.dfm"), Path("out")},
       1,
       "mrvform: Unterminated string at " + Path("bad.dfm") + ":2:13"},
      {{"convert", "--to", "text", Path("cut.bin"), Path("out")},
       1,
       "mrvform: Description ends inside a string (4 bytes needed, 3 left) at byte 27 of " + Path("cut.bin")},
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
      {{"view"}, 2, "mrvform view: expected 1 argument, got 0"},
      {{"view", Path("form.dfm"), "--png"}, 2, "--png takes a value"},
      {{"view", "--png", Path("out.png"), Path("missing.dfm")}, 1, "mrvform: Cannot open file"},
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
