// mrvform end to end: its verbs on files in a scratch directory, exit statuses and messages.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

// One run of the tool. `status` is the exit status when the process exited normally and -1
// otherwise, for example when a signal killed it. `out` and `err` hold all of its standard output
// and standard error, read back byte for byte from files.
struct Result {
  int status;
  AnsiString out, err;
};

// Each test gets a fresh scratch directory, made in SetUp and deleted with everything in it by
// TearDown. The helpers resolve plain names such as "form.dfm" against that directory, and Path
// gives the full path when the tool needs one as an argument.
class MrvformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the array must be writable and must end in exactly
    // that suffix. A null return stops the test before Dir is set.
    char pattern[] = "/tmp/mrvform-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
  }
  // remove_all also removes subfolders and whatever the tool wrote, so no test sees files left by
  // another.
  void TearDown() override { fs::remove_all(Dir); }

  // Joins a name onto Dir. Path("") gives Dir with a trailing separator, which the UTF-8 test uses
  // as a prefix in an expected message.
  AnsiString Path(const AnsiString& name) const { return (Dir / name).string(); }
  void Write(const AnsiString& name, const AnsiString& bytes) const {
    // The bytes go in exactly as given, with no newline translation. Tests can therefore put CR
    // line ends, a byte order mark or bytes that are not UTF-8 into a description.
    WriteFileAtomically(Path(name), bytes.data(), bytes.size());
  }
  AnsiString Read(const AnsiString& name) const {
    // Passes a size cap of 1 << 24, that is 16777216 bytes, and returns the bytes unchanged as a
    // string so they compare byte for byte.
    TBytes b = ReadRegularFile(Path(name), 1 << 24);
    return AnsiString(b.begin(), b.end());
  }
  // Lists only the names directly inside Dir, not those in subfolders. The failure test compares
  // this set before and after each run to show the tool wrote nothing.
  std::set<AnsiString> Files() const {
    std::set<AnsiString> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.insert(e.path().filename().string());
    return names;
  }

  // Arguments go through the shell in single quotes; none of ours holds one. In the folder
  // cwd when one is given.
  Result Run(const std::vector<AnsiString>& args, const AnsiString& cwd = "") const {
    // With a working folder given, the command first changes into it, so relative arguments and
    // the tool's own relative lookups start from there. MRV_BIN_DIR is spliced into the quoted
    // path by string literal concatenation.
    AnsiString command = (cwd.empty() ? "" : "cd '" + cwd + "' && ") + "'" MRV_BIN_DIR "/mrvform'";
    for (const AnsiString& a : args) command += " '" + a + "'";
    // Both streams are redirected to files inside Dir. Path makes these absolute, so the
    // redirection still lands there after the `cd`.
    command += " >'" + Path(".out") + "' 2>'" + Path(".err") + "'";
    // std::system returns a wait status rather than the exit code. WIFEXITED and WEXITSTATUS turn
    // it into the code, and -1 stands for any abnormal end.
    int status = std::system(command.c_str());
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(".out"), Read(".err")};
    // The capture files are deleted so they never show up in Files(). Otherwise the first run
    // would change the directory listing that the failure test compares.
    fs::remove(Path(".out"));
    fs::remove(Path(".err"));
    return r;
  }

  fs::path Dir;
};

// A small text description with one nested object and a hex binary property. Converting it to
// binary and back must give exactly these bytes, so its two-space indent and LF line ends are the
// layout the tool writes.
const AnsiString kForm =
    "object Form1: TForm1\n"
    "  Caption = 'Demo'\n"
    "  object Panel1: TPanel\n"
    "    Bitmap.Data = {\n"
    "      3A000000424D3A00000000000000360000002800000001000000010000000100\n"
    "      18000000000004000000000000000000000000000000000000000000FF00}\n"
    "  end\n"
    "end\n";

// Each conversion is compared with the library's own converters. The tool must therefore produce
// exactly what the library produces, in every direction.
TEST_F(MrvformTest, ConvertsBothWaysAndPrints) {
  Write("form.dfm", kForm);
  ASSERT_EQ(Run({"convert", "--to", "binary", Path("form.dfm"), Path("form.bin")}).status, 0);
  // TBinaryForm::File is the binary file form. Converting that to "stream" must then match what
  // ObjectTextToBinary makes directly from the text.
  TBytes expected = FormDescriptionToBinary(TBytes(kForm.begin(), kForm.end()), TBinaryForm::File);
  EXPECT_EQ(Read("form.bin"), AnsiString(expected.begin(), expected.end()));
  ASSERT_EQ(Run({"convert", "--to", "stream", Path("form.bin"), Path("form.res")}).status, 0);
  TBytes stream = ObjectTextToBinary(TBytes(kForm.begin(), kForm.end()));
  EXPECT_EQ(Read("form.res"), AnsiString(stream.begin(), stream.end()));

  // Text written back from the binary form must equal kForm byte for byte, so no spacing or line
  // end is lost on the round trip.
  ASSERT_EQ(Run({"convert", "--to", "text", Path("form.bin"), Path("back.dfm")}).status, 0);
  EXPECT_EQ(Read("back.dfm"), kForm);
  // Converting binary to binary reproduces the input file exactly.
  ASSERT_EQ(Run({"convert", "--to", "binary", Path("form.bin"), Path("again.bin")}).status, 0);
  EXPECT_EQ(Read("again.bin"), Read("form.bin"));

  // print takes either form and must print the same text for both.
  for (const char* input : {"form.dfm", "form.bin"}) {
    Result printed = Run({"print", Path(input)});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_EQ(printed.out, kForm) << input;
  }
}

// A description from the test data. Later tests depend on its content: BorderIcons at 4:3,
// TPageControl at 42:3, a rendered size of 300 × 180, and a Top of 108.
const AnsiString kSettings = MRV_TEST_DATA "/forms/Settings.dfm";

// What a program that saves its form writes: the platform's own classes and their stored
// values, cursors by name, a wide caption as the code page holds it.
TEST_F(MrvformTest, ResaveWritesWhatTheComponentsStore) {
  // The input uses CRLF line ends and #-codes. #239 fits in one byte and is written as the byte
  // 0xEF inside the quoted run. #8594 has no place in the code page and comes out as '?'.
  Write("form.dfm",
        "object Form1: TForm1\r\n  Caption = 'Na'#239've '#8594' on'\r\n  ClientHeight = 40\r\n  ClientWidth = 60\r\n"
        "  object Hint: TLabel\r\n    Left = 4\r\n    Cursor = crHourGlass\r\n    Caption = 'x'\r\n  end\r\nend\r\n");
  Result r = Run({"resave", Path("form.dfm"), Path("out.dfm")});
  ASSERT_EQ(r.status, 0) << r.err;
  const AnsiString text = Read("out.dfm");
  EXPECT_NE(text.find("  Caption = 'Na\xEFve ? on'\n"), AnsiString::npos) << text;
  EXPECT_NE(text.find("    Cursor = crHourGlass\n"), AnsiString::npos) << text;
  // No CR anywhere: resave writes LF line ends whatever the input used.
  EXPECT_EQ(text.find('\r'), AnsiString::npos);

  // Saved again, the same; in binary, the description file of the same text.
  ASSERT_EQ(Run({"resave", Path("out.dfm"), Path("again.dfm")}).status, 0);
  // Saving the saved text again must change nothing, so resave output is a fixed point.
  EXPECT_EQ(Read("again.dfm"), text);
  ASSERT_EQ(Run({"resave", Path("form.dfm"), Path("out.bin"), "--to", "binary"}).status, 0);
  const AnsiString binary = Read("out.bin");
  ASSERT_FALSE(binary.empty());
  // A binary file description starts with the byte 0xFF. This is checked before the bytes are
  // decoded.
  EXPECT_EQ(static_cast<unsigned char>(binary[0]), 0xFF);
  // Decoding the binary resave must give the text resave exactly, so both forms carry the same
  // stored values.
  EXPECT_EQ(FormDescriptionToText(TBytes(binary.begin(), binary.end())), text);
  // Without --to, the output keeps the input's form, so a binary input gives a binary output equal
  // to the first one.
  ASSERT_EQ(Run({"resave", Path("out.bin"), Path("back.bin")}).status, 0) << "a binary input stays binary";
  EXPECT_EQ(Read("back.bin"), binary);
}

// An image's picture renders as the form shows it: a 2 × 2 PNG stretched over 40 × 20, its
// transparent quarter showing the form, its half transparent one blended with it.
TEST_F(MrvformTest, RenderShowsAnImagesPicture) {
  // Four pixels as 0xAARRGGBB, row by row: top-left opaque red, top-right fully transparent,
  // bottom-left blue with alpha 0x80, bottom-right opaque green.
  const std::vector<std::uint32_t> argb = {0xFFFF0000, 0x00000000, 0x800000FF, 0xFF00FF00};
  WritePngWithAlpha(2, 2, argb, Path("p.png"));
  const AnsiString png = Read("p.png");
  AnsiString hex;
  // Picture.Data holds a class name and then the PNG bytes. "\x09TPngImage" is a count byte of 9
  // followed by the nine characters of the name. Each byte becomes two upper-case hex digits.
  for (char c : AnsiString("\x09TPngImage") + png) {
    static const char kDigits[] = "0123456789ABCDEF";
    // High nibble first. For example, the byte 0x09 gives "09".
    hex += kDigits[static_cast<std::uint8_t>(c) >> 4];
    hex += kDigits[static_cast<std::uint8_t>(c) & 15];
  }
  Write("image.dfm",
        "object F: TForm\n  ClientWidth = 60\n  ClientHeight = 40\n  Color = clWhite\n"
        "  object Image1: TImage\n    Left = 10\n    Top = 10\n    Width = 40\n    Height = 20\n"
        "    Stretch = True\n    Picture.Data = {" +
            hex + "}\n  end\nend\n");
  // The image is 40 × 20 at (10, 10), stretched from 2 × 2, so each source pixel covers 20 × 10
  // form pixels.
  Result r = Run({"render", Path("image.dfm"), Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  const Surface out = ReadPng(Path("out.png"));
  // x 10 to 29 with y 10 to 19 is the red quarter. (30, 10) is the transparent quarter and shows
  // white. (10, 20) is blue at alpha 0x80 over white, which is about 0x7F on red and green. (49,
  // 29) is the last green pixel. (9, 10) and (50, 29) lie just outside the image.
  for (auto [x, y, pixel] : {std::tuple{10, 10, 0xFF0000u},
                             {29, 19, 0xFF0000u},
                             {30, 10, 0xFFFFFFu},
                             {10, 20, 0x7F7FFFu},
                             {49, 29, 0x00FF00u},
                             {9, 10, 0xFFFFFFu},
                             {50, 29, 0xFFFFFFu}})
    EXPECT_EQ(out.Pixel(x, y), pixel) << x << ", " << y;
}

// A panel, a bevel and a shape are the library's own and render as the platform paints them.
TEST_F(MrvformTest, RenderShowsAPanelABevelAndAShape) {
  // A 20 × 10 panel at x 0, a 10 × 10 bevel at x 25, and a 20 × 10 red circle shape at x 40, all
  // on a white form.
  Write("ext.dfm",
        "object F: TForm\n  ClientWidth = 60\n  ClientHeight = 20\n  Color = clWhite\n"
        "  object P: TPanel\n    Left = 0\n    Top = 0\n    Width = 20\n    Height = 10\n  end\n"
        "  object B: TBevel\n    Left = 25\n    Top = 0\n    Width = 10\n    Height = 10\n  end\n"
        "  object S: TShape\n    Left = 40\n    Top = 0\n    Width = 20\n    Height = 10\n"
        "    Brush.Color = clRed\n    Shape = stCircle\n  end\nend\n");
  Result r = Run({"render", Path("ext.dfm"), Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  const Surface out = ReadPng(Path("out.png"));
  // The circle's diameter is the smaller side, 10. Inside the 20 × 10 shape it is offset by (20 −
  // 10) / 2 = 5, so it spans x 45 to 54. At y 5, x 44 is white, x 45 is the black outline and x 50
  // is the red fill. On the top row the outline only begins at x 48.
  for (auto [x, y, pixel] : {std::tuple{0, 0, 0xFFFFFFu},  // the panel raised, on button face
                             {19, 9, 0x808080u},
                             {10, 5, 0xD4D0C8u},
                             {25, 9, 0x808080u},  // the bevel a lowered box
                             {34, 0, 0xFFFFFFu},
                             {30, 5, 0xFFFFFFu},
                             {47, 0, 0xFFFFFFu},  // the circle 10 across, centred from x 45
                             {48, 0, 0x000000u},
                             {45, 5, 0x000000u},
                             {44, 5, 0xFFFFFFu},
                             {50, 5, 0xFF0000u}})
    EXPECT_EQ(out.Pixel(x, y), pixel) << x << ", " << y;
}

// --skip-unknown draws each unknown class as a placeholder and drops unknown properties. Each skip
// goes to stderr once, as a line starting "mrvform render: skipped ".
TEST_F(MrvformTest, RenderSkippingUnknownDrawsPlaceholdersAndListsEachNameOnce) {
  Result r = Run({"render", "--skip-unknown", kSettings, Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"property TForm.BorderIcons", "property TForm.OldCreateOrder", "property TForm.Menu",
                           "class TPageControl", "class TTabSheet", "class TMenuItem"}) {
    const AnsiString line = AnsiString("mrvform render: skipped ") + name + "\n";
    std::size_t at = r.err.find(line);
    EXPECT_NE(at, AnsiString::npos) << name << ": " << r.err;
    // A second search starting one past the first hit must find nothing, so each name is told
    // exactly once.
    EXPECT_EQ(r.err.find(line, at + 1), AnsiString::npos) << name << " twice";
  }
  // No "Caption" anywhere in stderr: the properties inside a placeholder are not reported one by
  // one.
  EXPECT_EQ(r.err.find("Caption"), AnsiString::npos) << "the properties of a placeholder are its class's";

  const Surface png = ReadPng(Path("out.png"));
  ASSERT_EQ(png.Width(), 300);
  ASSERT_EQ(png.Height(), 180);
  // The form's face colour is sampled from the picture rather than written out, so the test does
  // not depend on the platform's exact face value.
  const std::uint32_t face = png.Pixel(150, 174);
  EXPECT_EQ(r.err.find("TImage"), AnsiString::npos) << "the image is the library's own";
  // Logo: an image of 90 × 60 at (200, 8) showing its 1 × 1 red bitmap at its top-left corner.
  EXPECT_EQ(png.Pixel(200, 8), 0xFF0000u);
  // Only the corner pixel shows the 1 × 1 bitmap. The neighbours, the middle, the image's last
  // pixel (289, 67) and the pixel just past it all show face, so the image does not stretch the
  // bitmap.
  for (auto [x, y] : {std::pair{201, 8}, {200, 9}, {289, 67}, {250, 50}, {290, 68}})
    EXPECT_EQ(png.Pixel(x, y), face) << x << ", " << y;
  // The label inside the tab sheet inside the page control shows where it is described.
  EXPECT_EQ(png.Pixel(8, 76), 0x000000u);
  // Its stored 100 × 20 were a wider font's: fitted to 'Inside', it ends well inside them.
  EXPECT_EQ(png.Pixel(18, 86), 0xFFFF00u);
  // Points inside the label's fitted text area show its yellow. Points that would still lie inside
  // the stored 100 × 20 show face, so the label was shrunk to fit its text.
  EXPECT_EQ(png.Pixel(50, 98), 0xFFFF00u);
  EXPECT_EQ(png.Pixel(19, 104), face);
  EXPECT_EQ(png.Pixel(115, 103), face);
  EXPECT_EQ(png.Pixel(118, 106), face);
}

// Every problem of a description in one run, each where the author wrote it, in the order
// they stand: after a syntax error the check reads on, a class it lacks still has what is
// inside it checked, and the warnings come from the components the read built.
TEST_F(MrvformTest, CheckListsEveryProblemWithItsLineAndColumn) {
  // The trailing numbers are the description's own line numbers, which the expected messages cite.
  // Each problem is placed on a line of its own so its line and column can be checked.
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
  // The list is in description order, and two problems at 19:3 keep this order: unknown class,
  // then duplicate name. '$', '@' and '%' are filled in below, because the caption width and the
  // measuring family depend on the installed fonts and the picture path depends on the scratch
  // directory.
  const char* const expected[] = {
      ":4:3: warning: Tiled: the caption takes $ pixels, its band has 58 measured with % in place of MS Sans Serif "
      "[caption-cut]",
      ":8:5: error: Tiled.CaptonBorder: property CaptonBorder does not exist; did you mean CaptionBorder? "
      "[unknown-property]",
      ":9:17: error: Tiled.Alignment: 'taCentre' is not one of taLeftJustify, taRightJustify, taCenter [bad-value]",
      ":10:13: error: Tiled.Color: 'clNavyBlue' is not a colour name [bad-value]",
      ":12:15: error: Tiled.Picture: the picture file no-such-picture.bmp does not exist (looked for @, "
      "no-such-picture.bmp) [missing-picture]",
      ":13:11: error: Tiled.Top: expected an integer, found a string [bad-value]",
      ":14:5: warning: Inside lies wholly outside Tiled [outside-parent]",
      ":19:3: error: Class TGauge not found [unknown-class]",
      ":19:3: error: Tiled: A component named Tiled already exists [duplicate-name]",
      ":22:7: error: Within.Colour: property Colour does not exist; did you mean Color? [unknown-property]",
      ":25:3: warning: Cut: its 20 x 8 cut its text, which takes 52 x 13 measured with % in place of MS Sans Serif "
      "[label-cut]",
      ":31:15: error: Unterminated string [syntax]",
      ":32:11: error: Value expected [syntax]",
  };
  AnsiString want;
  // Every expected line starts with the full path of the description and ends with a newline, as
  // the tool prints it.
  for (const char* line : expected) want += file + line + "\n";
  // The one number the font decides: the caption's width in the panel's own font.
  TMurvane panel(nullptr);
  // Only the first '$' is replaced, since only one message carries the caption width.
  want.replace(want.find('$'), 1, IntToStr(MeasureText(*panel.Font(), "A caption far too long for it")));
  want.replace(want.find('@'), 1, Path("no-such-picture.bmp"));
  // '%' appears in two messages, so the loop replaces every occurrence with the family the system
  // finds for a default TFont.
  for (std::size_t at; (at = want.find('%')) != AnsiString::npos;) want.replace(at, 1, FindFontFace(TFont()).Family);
  Result r = Run({"check", file});
  // Status 1 because there are errors. The clean-form test shows that warnings alone give 0.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, want);

  Result json = Run({"check", "--format", "json", file});
  EXPECT_EQ(json.status, 1);
  // "--format json" and "--format=json" must give identical output.
  EXPECT_EQ(Run({"check", "--format=json", file}).out, json.out) << "an option's value joined by '='";
  EXPECT_EQ(json.out.rfind("[\n  {\"file\": \"" + file + "\", \"line\": 4, \"column\": 3, ", 0), 0u) << json.out;
  EXPECT_NE(json.out.find("\"severity\": \"error\", \"message\": \"Unterminated string\", \"code\": \"syntax\"},\n"),
            AnsiString::npos)
      << json.out;
}

// A cut label's numbers are the measures of the face the system found: one of another
// family than the font names is told, in UTF-8 as every message; the font's own is not.
TEST_F(MrvformTest, LabelCutNamesTheFaceItMeasuredWithInPlaceOfTheFontsOwn) {
  // A generic family name is asked for, and whatever family the system returns is used as one
  // surely installed. The second case then names a font that resolves to itself.
  TFont sans;
  sans.SetName("sans-serif");
  const AnsiString found = FindFontFace(sans).Family;
  ASSERT_FALSE(found.empty());
  struct Case {
    AnsiString font;  // as the file spells it, in UTF-8
    AnsiString told;  // after the numbers
  } cases[] = {
      {"Surely Absent Sch\xC3\xB6nschrift",
       " measured with " + found + " in place of Surely Absent Sch\xC3\xB6nschrift"},
      {found, ""},
  };
  for (const Case& c : cases) {
    // The description starts with the UTF-8 byte order mark, so the font name in the file is read
    // as UTF-8.
    Write("cut.dfm",
          "\xEF\xBB\xBFobject F: TForm\n  object Cut: TLabel\n    Width = 4\n    Height = 4\n    AutoSize = False\n"
          "    Caption = 'Cut short'\n    Font.Name = '" +
              c.font + "'\n  end\nend\n");
    // --only=label-cut hides every other code, so the output is the single cut warning. A warning
    // alone leaves the status at 0.
    const Result r = Run({"check", "--only=label-cut", Path("cut.dfm")});
    EXPECT_EQ(r.status, 0) << r.err;
    // The measured width and height depend on the font found, so both are replaced by W and H
    // before comparing.
    const AnsiString numbered = std::regex_replace(r.out, std::regex("takes \\d+ x \\d+"), "takes W x H");
    EXPECT_EQ(numbered, Path("cut.dfm") + ":2:3: warning: Cut: its 4 x 4 cut its text, which takes W x H" + c.told +
                            " [label-cut]\n")
        << c.font;
  }
}

// The demo's form is clean; forms of programs in use name what the platform lacks, a binary
// one at its byte; warnings alone leave the status 0; a bad command line is 2.
TEST_F(MrvformTest, CheckOnCleanRealAndBinaryFormsAndItsExitStatus) {
  // The demo form must give no problems at all: status 0 and empty output.
  Result demo = Run({"check", MRV_SOURCE_DIR "/src/demo/DemoForm.dfm"});
  EXPECT_EQ(demo.status, 0) << demo.out;
  EXPECT_EQ(demo.out, "");

  const AnsiString settings = kSettings;
  // Two descriptions in one run. Problems from both are listed, a text one by line and column, a
  // binary one by byte offset.
  Result real = Run({"check", settings, MRV_TEST_DATA "/forms/SettingsBinary.dfm"});
  EXPECT_EQ(real.status, 1);
  for (const AnsiString& line :
       {settings + ":4:3: error: SettingsDlg.BorderIcons: property BorderIcons does not exist [unknown-property]",
        settings + ":42:3: error: Class TPageControl not found [unknown-class]",
        settings + ":62:7: error: Class TSpinEdit not found [unknown-class]",
        AnsiString(MRV_TEST_DATA "/forms/SettingsBinary.dfm: byte 1395: error: Class TMenuItem not found "
                                 "[unknown-class]")})
    EXPECT_NE(real.out.find(line + "\n"), AnsiString::npos) << line << "\n" << real.out;

  Write("warned.dfm",
        "object W: TForm\n  ClientWidth = 50\n  ClientHeight = 50\n"
        "  object Far: TLabel\n    Left = 90\n    Caption = 'x'\n  end\nend\n");
  Result warned = Run({"check", Path("warned.dfm")});
  // Only a warning, so the status stays 0 while the warning is still printed.
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.out, Path("warned.dfm") + ":4:3: warning: Far lies wholly outside W [outside-parent]\n");

  // Status 2 for a bad command line: no file, an unknown format, or an empty value after '='.
  EXPECT_EQ(Run({"check"}).status, 2);
  EXPECT_EQ(Run({"check", "--format", "xml", Path("warned.dfm")}).status, 2);
  EXPECT_EQ(Run({"check", "--format=", Path("warned.dfm")}).status, 2);
  // A file that cannot be read counts as a problem of the check, status 1. Its message starts with
  // the path and ": error: " and carries no line or column.
  Result missing = Run({"check", Path("missing.dfm")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out.rfind(Path("missing.dfm") + ": error: ", 0), 0u) << missing.out;
}

// A relative picture name counts from the description's folder, then from the working folder,
// for check, render and resave alike; render and check tell a missing one the same way.
TEST_F(MrvformTest, PicturesCountFromTheDescriptionsFolderThenTheWorkingFolder) {
  // Layout used here: Dir/forms/good.dfm with tile.bmp beside it. Later steps move the bitmap and
  // then remove it.
  fs::create_directories(Dir / "forms");
  const AnsiString form =
      "object F: TForm\n  ClientWidth = 40\n  ClientHeight = 30\n"
      "  object P: TMurvane\n    Width = 40\n    Height = 30\n    Picture = 'tile.bmp'\n  end\nend\n";
  Write("forms/good.dfm", form);
  fs::copy_file(MRV_TEST_DATA "/bmpsuite/g/rgb24.bmp", Dir / "forms" / "tile.bmp");
  const AnsiString forms = Path("forms");
  // Run once from inside forms with "good.dfm" and once from Dir with "forms/good.dfm". Both must
  // find tile.bmp beside the description.
  for (const auto& [cwd, file] : {std::pair{forms, AnsiString("good.dfm")}, {Dir.string(), "forms/good.dfm"}}) {
    Result r = Run({"check", file}, cwd);
    EXPECT_EQ(r.status, 0) << cwd;
    EXPECT_EQ(r.out, "") << cwd;
  }
  ASSERT_EQ(Run({"render", "good.dfm", Path("beside.png")}, forms).status, 0);
  Result drawn = Run({"render", "forms/good.dfm", "from-above.png"}, Dir.string());
  EXPECT_EQ(drawn.status, 0);
  EXPECT_EQ(drawn.err, "");
  // Rendering from two different working folders must give identical PNG bytes, so the picture was
  // resolved to the same file.
  EXPECT_EQ(Read("from-above.png"), Read("beside.png"));
  ASSERT_EQ(Run({"resave", "forms/good.dfm", "resaved.dfm"}, Dir.string()).status, 0);
  // resave keeps the picture name as the description wrote it, not the path it resolved to.
  EXPECT_NE(Read("resaved.dfm").find("    Picture = 'tile.bmp'\n"), AnsiString::npos) << Read("resaved.dfm");

  // With the bitmap moved up into Dir, only the working-folder lookup can find it.
  fs::rename(Dir / "forms" / "tile.bmp", Dir / "tile.bmp");
  EXPECT_EQ(Run({"check", "forms/good.dfm"}, Dir.string()).out, "") << "found in the working folder";
  EXPECT_EQ(Run({"render", "forms/good.dfm", "from-here.png"}, Dir.string()).status, 0);
  EXPECT_EQ(Read("from-here.png"), Read("beside.png"));

  fs::remove(Dir / "tile.bmp");
  // The message lists both places tried: the description's folder joined to the name, then the
  // name as given from the working folder. The path is relative because the description was named
  // relatively.
  const AnsiString missing =
      "forms/good.dfm:7:15: error: P.Picture: the picture file tile.bmp does not exist (looked for forms/tile.bmp, "
      "tile.bmp) [missing-picture]\n";
  Result checked = Run({"check", "forms/good.dfm"}, Dir.string());
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.out, missing);
  Result rendered = Run({"render", "forms/good.dfm", "without.png"}, Dir.string());
  // A missing picture does not stop render. The form is drawn without it, so the output differs
  // from the one with the picture.
  EXPECT_EQ(rendered.status, 0) << "drawn as a program shows it";
  // stderr must hold this fixed text as well as the very line that check printed for the same
  // picture.
  EXPECT_NE(rendered.err.find("wurde nicht gefunden"), AnsiString::npos) << rendered.err;
  EXPECT_NE(rendered.err.find(missing), AnsiString::npos) << rendered.err;
  EXPECT_NE(Read("without.png"), Read("beside.png"));
}

// What the tools print is UTF-8: names from a UTF-8 text form, Windows-1252 values and
// messages, and file names, those that are no UTF-8 escaped so that they give their bytes back.
TEST_F(MrvformTest, OutputIsUtf8AndNamesTheFileByItsBytes) {
  const AnsiString form =
      "\xEF\xBB\xBF"
      "object Fenster: TForm\n"  // 1
      "  Caption = 'Gr\xC3\xB6\xC3\x9F"
      "e'\n"                                  // 2
      "  ClientWidth = 100\n"                 // 3
      "  ClientHeight = 50\n"                 // 4
      "  object Lbl\xD0\xA1oincid: TLabel\n"  // 5: a Cyrillic letter
      "  end\n"                               // 6
      "  object P: TMurvane\n"                // 7
      "    Color = clGr\xC3\xBCn\n"           // 8
      "    Picture = 'bild_\xC3\xBC.bmp'\n"   // 9: looked for as Windows-1252
      "  end\n"
      "end\n";
  const AnsiString utf8Name = "Lbl\xD0\xA1oincid";
  // The first case's file name is valid UTF-8 and is printed as it is. The second contains the
  // lone byte 0xEA: text output writes it as "\xEA", and JSON writes it as U+DC00 + 0xEA, a lone
  // surrogate that maps back to that byte.
  struct Case {
    AnsiString file;    // its bytes
    AnsiString inText;  // as the text lines name it
    AnsiString inJson;  // as JSON spells it
  } cases[] = {
      {"Fen\xC3\xAAtre.dfm", "Fen\xC3\xAAtre.dfm", "Fen\xC3\xAAtre.dfm"},
      {"Fen\xEAtre.dfm", "Fen\\xEAtre.dfm", "Fen\\udceatre.dfm"},
  };
  // True only when the whole string decodes as UTF-8.
  auto utf8 = [](const AnsiString& s) { return Utf8ToChars(s).has_value(); };
  for (const Case& c : cases) {
    Write(c.file, form);
    const AnsiString text = Path(c.inText);
    Result r = Run({"check", Path(c.file)});
    EXPECT_EQ(r.status, 1) << c.inText;
    EXPECT_TRUE(utf8(r.out)) << r.out;
    // The picture name is turned into its single Windows-1252 byte 0xFC, which is not UTF-8 on its
    // own. Messages therefore print it as "\xFC", both in the name and in the two paths tried.
    for (const AnsiString& line :
         {text + ":5:3: error: " + utf8Name + ": \"" + utf8Name + "\" is not a valid component name [bad-name]",
          text + ":8:13: error: P.Color: 'clGr\xC3\xBCn' is not a colour name [bad-value]",
          text + ":9:15: error: P.Picture: the picture file bild_\\xFC.bmp does not exist (looked for " + Path("") +
              "bild_\\xFC.bmp, bild_\\xFC.bmp) [missing-picture]"})
      EXPECT_NE(r.out.find(line + "\n"), AnsiString::npos) << line << "\n" << r.out;

    Result json = Run({"check", "--format", "json", Path(c.file)});
    EXPECT_TRUE(utf8(json.out)) << json.out;
    EXPECT_NE(json.out.find("{\"file\": \"" + Path(c.inJson) + "\", \"line\": 5, \"column\": 3, "), AnsiString::npos)
        << json.out;
    EXPECT_NE(json.out.find("\"message\": \"" + utf8Name + ": \\\"" + utf8Name + "\\\" is not"), AnsiString::npos)
        << json.out;

    // Without --skip-unknown, render refuses the bad component name: status 1, and an "Error
    // reading" message naming the component and where it stands.
    Result refused = Run({"render", Path(c.file), Path("out.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(utf8(refused.err)) << refused.err;
    EXPECT_NE(refused.err.find("Error reading " + utf8Name + " at " + text + ":5:3"), AnsiString::npos) << refused.err;

    // With --skip-unknown the render completes. stderr notes the skipped name and the missing
    // picture, with the picture named in UTF-8.
    Result skipping = Run({"render", "--skip-unknown", Path(c.file), Path("out.png")});
    EXPECT_EQ(skipping.status, 0) << skipping.err;
    EXPECT_TRUE(utf8(skipping.err)) << skipping.err;
    // The literal is split after "\xC3\xBC" because a hex escape takes every hex digit that
    // follows. Without the split, "\xBCbe" would be read as one escape.
    for (const AnsiString& part : {AnsiString("\"bild_\xC3\xBC.bmp\""),
                                   AnsiString("\xC3\xBC"
                                              "berpr\xC3\xBC"
                                              "fen"),
                                   "skipped name " + utf8Name, text + ":9:15: error: P.Picture: "})
      EXPECT_NE(skipping.err.find(part), AnsiString::npos) << part << "\n" << skipping.err;
    // The file is removed so the next case's differently named file is the only description left.
    fs::remove(Path(c.file));
  }
}

// A description six panels long, each with its four bounds; line n + 1 of panel n's is its
// Top, so a mistake can be put at a known line.
AnsiString SixPanels() {
  AnsiString text = "object F: TForm\n";
  for (int i = 1; i <= 6; ++i)
    text += "  object P" + IntToStr(i) +
            ": TMurvane\n    Left = 1\n    Top = 1\n    Width = 10\n"
            "    Height = 10\n  end\n";
  return text + "end\n";
}

// Skips past `before` − 1 newlines, so the new lines start line `before`. With `before` 1 they go
// at the very start.
AnsiString WithLines(AnsiString text, int before, const AnsiString& lines) {
  std::size_t at = 0;
  for (int line = 1; line < before; ++line) at = text.find('\n', at) + 1;
  return text.insert(at, lines);
}

// A bad line is told once, and the object it stands in reads on, so that a mistake far
// below it is found as well: line 34 is P6's misspelt Top, below whatever went in at 22.
TEST_F(MrvformTest, CheckReadsOnInsideTheObjectAfterABadLine) {
  AnsiString good = SixPanels();
  good.replace(good.rfind("Top"), 3, "Tpo");
  const AnsiString misspelt = ":34:5: error: P6.Tpo: property Tpo does not exist [unknown-property]";
  const struct {
    const char* what;
    AnsiString lines;  // put in before line 22, inside P4
    AnsiString problem;
  } cases[] = {
      {"a number", "    123\n", ":22:5: error: Property, 'object' or 'end' expected [syntax]"},
      {"a string", "    'text'\n", ":22:5: error: Property, 'object' or 'end' expected [syntax]"},
      {"an equals sign", "    = 3\n", ":22:5: error: Property, 'object' or 'end' expected [syntax]"},
      {"a character code", "    #13\n", ":22:5: error: Property, 'object' or 'end' expected [syntax]"},
      {"no value", "    Left =\n", ":22:11: error: Value expected after '=' [syntax]"},
      {"no equals sign", "    Left\n", ":22:9: error: '=' expected [syntax]"},
      {"two values", "    Left = 9 9\n", ":22:14: error: Property, 'object' or 'end' expected [syntax]"},
      {"a merge conflict", "<<<<<<< HEAD\n    Left = 3\n=======\n    Left = 4\n>>>>>>> theirs\n",
       ":22:1: error: Unresolved merge conflict: the lines from <<<<<<< to >>>>>>> hold two versions; keep one "
       "[syntax]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AnsiString text = WithLines(good, 22, c.lines);
    // The number of lines inserted. Every later line number moves down by this much.
    const int shift = static_cast<int>(std::count(c.lines.begin(), c.lines.end(), '\n'));
    Write("bad.dfm", text);
    Result r = Run({"check", Path("bad.dfm")});
    EXPECT_EQ(r.status, 1);
    AnsiString later = misspelt;
    // Overwrites the two characters "34" after the leading ':' with the shifted line. The
    // five-line merge conflict, for example, gives 39.
    later.replace(1, 2, IntToStr(34 + shift));
    EXPECT_EQ(r.out, Path("bad.dfm") + c.problem + "\n" + Path("bad.dfm") + later + "\n");
  }

  // An object left open is named with the line it began at; columns count characters.
  Write("open.dfm", SixPanels().substr(0, SixPanels().rfind("  end\n")));
  EXPECT_EQ(Run({"check", Path("open.dfm")}).out,
            Path("open.dfm") + ":37:1: error: P6, begun at line 32, has no 'end' [syntax]\n");
  // Columns count characters, not bytes. "  Caption = '" takes columns 1 to 13, each two-byte é
  // takes one column (14 and 15), the closing quote is 16, and ';' is 17. Counted in bytes, ';'
  // would be at 19.
  Write("utf8.dfm", "\xEF\xBB\xBFobject F: TForm\n  Caption = '\xC3\xA9\xC3\xA9'; \nend\n");
  EXPECT_EQ(Run({"check", Path("utf8.dfm")}).out,
            Path("utf8.dfm") + ":2:17: error: Unexpected character ';' [syntax]\n");
  // 99999999999 is beyond a 32-bit integer. "    BevelWidth = " is 17 characters, so the value
  // starts at column 18.
  Write("value.dfm", "object F: TForm\n  object P: TMurvane\n    BevelWidth = 99999999999\n  end\nend\n");
  EXPECT_EQ(Run({"check", Path("value.dfm")}).out,
            Path("value.dfm") +
                ":3:18: error: P.BevelWidth: 99999999999 is outside the range of BevelWidth, -2147483648 to "
                "2147483647 [bad-value]\n");
}

// --ignore and --only choose problems by code, repeated or comma-separated; the status
// follows what is shown; a code nobody has is a command-line error.
TEST_F(MrvformTest, CheckChoosesProblemsByCode) {
  Write("mixed.dfm",
        "object W: TForm\n  ClientWidth = 50\n  ClientHeight = 50\n"
        "  object Far: TLabel\n    Left = 90\n    Caption = 'x'\n  end\n"
        "  object G: TGauge\n  end\n  object L: TLabel\n    Colour = clRed\n  end\nend\n");
  const AnsiString file = Path("mixed.dfm");
  const AnsiString outside = file + ":4:3: warning: Far lies wholly outside W [outside-parent]\n";
  const AnsiString gauge = file + ":8:3: error: Class TGauge not found [unknown-class]\n";
  const AnsiString colour =
      file + ":11:5: error: L.Colour: property Colour does not exist; did you mean Color? [unknown-property]\n";
  struct Case {
    std::vector<AnsiString> options;
    AnsiString out;
    int status;
  } cases[] = {
      {{}, outside + gauge + colour, 1},
      {{"--ignore", "unknown-class"}, outside + colour, 1},
      {{"--ignore=unknown-class,unknown-property"}, outside, 0},
      {{"--ignore", "unknown-class", "--ignore", "unknown-property"}, outside, 0},
      {{"--only", "unknown-class"}, gauge, 1},
      {{"--only=outside-parent"}, outside, 0},
      {{"--only", "unknown-class,unknown-property", "--ignore", "unknown-class"}, colour, 1},
  };
  for (const Case& c : cases) {
    std::vector<AnsiString> args{"check"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(file);
    Result r = Run(args);
    // The option count labels a failing case, since each case has a different number of options.
    EXPECT_EQ(r.out, c.out) << c.options.size();
    EXPECT_EQ(r.status, c.status) << r.out;
  }
  // An unknown code, a list ending in an empty code, and --only with no value after it. Each gives
  // status 2 and prints nothing to stdout.
  for (const std::vector<AnsiString>& bad :
       std::vector<std::vector<AnsiString>>{{"check", "--ignore", "unknown-klass", file},
                                            {"check", "--only=syntax,", file},
                                            {"check", file, "--only"}}) {
    Result r = Run(bad);
    EXPECT_EQ(r.status, 2) << bad[1];
    EXPECT_EQ(r.out, "");
  }
}

// What no component tree can hold is refused where it stands, in either form: by check as
// a problem, by every other reader as an error, never read as something else or dropped.
TEST_F(MrvformTest, NestingThatCannotBeIsRefusedWhereItStands) {
  // Each case is written as text, converted to binary (the conversion itself must succeed), then
  // checked in both forms. resave and render must fail on both without creating an output.
  const struct {
    const char* what;
    AnsiString text;
    AnsiString problem;  // at its line and column in the text
    AnsiString message;
  } cases[] = {
      {"an inline record naming its grandparent",
       "object F: TForm\n  object A: TMurvane\n    object B: TMurvane\n      inline A: TMurvane\n      end\n"
       "    end\n  end\nend\n",
       ":4:7", "A: it cannot be inside B, which lies inside it [bad-nesting]"},
      {"an inherited record naming its parent",
       "object F: TForm\n  object A: TMurvane\n    inherited A: TMurvane\n    end\n  end\nend\n", ":3:5",
       "A: it cannot be inside A, which lies inside it [bad-nesting]"},
      {"a control inside a label", "object F: TForm\n  object L: TLabel\n    object P: TMurvane\n    end\n  end\nend\n",
       ":3:5", "P: TLabel cannot hold controls [bad-nesting]"},
      {"an integer beyond its property",
       "object F: TForm\n  object P: TMurvane\n    BevelWidth = 99999999999\n  end\nend\n", ":3:18",
       "P.BevelWidth: 99999999999 is outside the range of BevelWidth, -2147483648 to 2147483647 [bad-value]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("form.dfm", c.text);
    // Converting does not build components, so it accepts nesting and values that the component
    // reader refuses.
    ASSERT_EQ(Run({"convert", "--to", "binary", Path("form.dfm"), Path("form.bin")}).status, 0);
    Result text = Run({"check", Path("form.dfm")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, Path("form.dfm") + c.problem + ": error: " + c.message + "\n");
    Result binary = Run({"check", Path("form.bin")});
    EXPECT_EQ(binary.status, 1);
    // The binary check reports a byte offset in place of a line and column, with the same message.
    EXPECT_NE(binary.out.find(": byte "), AnsiString::npos) << binary.out;
    EXPECT_NE(binary.out.find(c.message), AnsiString::npos) << binary.out;
    for (const char* in : {"form.dfm", "form.bin"}) {
      Result resaved = Run({"resave", Path(in), Path("out.dfm")});
      EXPECT_EQ(resaved.status, 1) << in;
      EXPECT_NE(resaved.err.find("Error reading "), AnsiString::npos) << resaved.err;
      // A failed resave must leave no output file behind, not even an empty one.
      EXPECT_FALSE(fs::exists(Path("out.dfm"))) << in;
      EXPECT_EQ(Run({"render", Path(in), Path("out.png")}).status, 1) << in;
      // Impossible nesting fails even with --skip-unknown. The out-of-range value is left out here
      // because --skip-unknown skips values the platform cannot take.
      if (c.message.find("[bad-nesting]") != AnsiString::npos) {
        EXPECT_EQ(Run({"render", "--skip-unknown", Path(in), Path("out.png")}).status, 1) << in;
      }
    }
  }
}

// A binary description's problems carry their byte offset, in the JSON as in the message,
// and what was read before a stream breaks off is still checked.
TEST_F(MrvformTest, BinaryProblemsCarryTheirOffset) {
  Write("form.dfm", "object F: TForm\n  object P: TMurvane\n    Colour = clRed\n    Left = 3\n  end\nend\n");
  // form.bin is the stream form and file.bin is the binary file form of the same text.
  ASSERT_EQ(Run({"convert", "--to", "stream", Path("form.dfm"), Path("form.bin")}).status, 0);
  ASSERT_EQ(Run({"convert", "--to", "binary", Path("form.dfm"), Path("file.bin")}).status, 0);
  const AnsiString whole = Read("form.bin");
  const struct {
    const char* what;
    std::size_t keep;
    AnsiString problems;
  } cases[] = {
      {"cut in the root's name", 10,
       ": byte 10: error: Description ends inside an object name (1 bytes needed, 0 left) [syntax]\n"},
      {"cut after the misspelt property", whole.size() - 8,
       ": byte 24: error: P.Colour: property Colour does not exist; did you mean Color? [unknown-property]\n" +
           Path("cut.bin") +
           ": byte 39: error: Description ends inside the property list (4 bytes needed, 1 left) [syntax]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Write("cut.bin", whole.substr(0, c.keep));
    Result r = Run({"check", Path("cut.bin")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, Path("cut.bin") + c.problems);
  }
  Write("cut.bin", Read("file.bin").substr(0, 11));
  // The file form cut at 11 bytes reports its problem in JSON with an "offset" of 11.
  EXPECT_NE(Run({"check", "--format", "json", Path("cut.bin")}).out.find("\"offset\": 11,"), AnsiString::npos);
}

// Every well-formed description renders: a value the platform cannot take is skipped too,
// and noted once however often it stands there.
TEST_F(MrvformTest, RenderSkippingUnknownSkipsValuesThePlatformCannotTake) {
  // One bad colour on the form, the same bad alignment on both A and B, and a second component
  // named A. Each gives exactly one skip line, in reading order.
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
  // Width 40 is the form's ClientWidth, so a full picture was drawn despite the skips.
  EXPECT_EQ(ReadPng(Path("out.png")).Width(), 40);
  // Without --skip-unknown, the same bad values make render fail.
  EXPECT_EQ(Run({"render", Path("values.dfm"), Path("out.png")}).status, 1) << "without --skip-unknown";
}

// What a description may say of a class, in the order a description lists it: each row's
// type, default, the writer's rule for storing it and an enumeration's names.
TEST_F(MrvformTest, PropertiesListWhatADescriptionMaySayOfAClass) {
  // The plain listing starts with "Class (Parent)", followed by "; holds controls" when the class
  // can contain controls. Each row then reads "  Name: type; default X; stored rule".
  Result panel = Run({"properties", "TMurvane"});
  ASSERT_EQ(panel.status, 0) << panel.err;
  EXPECT_EQ(
      panel.out.rfind("TMurvane (TCustomPanel); holds controls\n  Tag: integer; default 0; stored when not 0\n", 0),
      0u);
  // TLabel's header line ends right after the parent, with no "holds controls".
  EXPECT_EQ(Run({"properties", "TLabel"}).out.rfind("TLabel (TControl)\n", 0), 0u) << "a label holds no controls";
  const char* const rows[] = {
      "  Caption: string; default empty; stored when not empty\n"
      "  Picture: string; default empty; stored when not empty, while the panel shows a picture\n",
      "  CaptionBorder: enumeration of cbTop cbLeft cbRight cbBottom cbNone; default cbTop; stored when not cbTop\n"
      "  WallPaper: enumeration of wpWallPaper wpOnce wpAuto; default wpAuto; stored when not wpAuto\n",
      "  Font: object TFont; stored each of its values by its own rule, while its font is its own, not its "
      "parent's\n"
      "  Color: colour; default clWindow (a new one holds clBtnFace); stored always, while ParentColor is off\n",
  };
  for (const char* row : rows) EXPECT_NE(panel.out.find(row), AnsiString::npos) << row << panel.out;
  EXPECT_NE(Run({"properties", "TForm"})
                .out.find("  Width: integer; stored always, while the form's width came in as Width\n"),
            AnsiString::npos);

  // With no class named, the JSON lists every class, starting with TForm.
  Result all = Run({"properties", "--format=json"});
  ASSERT_EQ(all.status, 0);
  EXPECT_EQ(all.out.rfind(
                "[\n  {\"class\": \"TForm\", \"parent\": \"TControl\", \"holds_controls\": true, \"properties\": [", 0),
            0u);
  EXPECT_NE(all.out.find("{\"class\": \"TLabel\", \"parent\": \"TControl\", \"holds_controls\": false, "),
            AnsiString::npos);
  // Defaults are values of their type, not words.
  for (const char* row : {
           "{\"name\": \"Alignment\", \"type\": \"enumeration\", \"default\": \"taLeftJustify\", "
           "\"stored\": \"when not taLeftJustify\", \"values\": [\"taLeftJustify\", \"taRightJustify\", \"taCenter\"]}",
           "{\"name\": \"Tag\", \"type\": \"integer\", \"default\": 0, ",
           "{\"name\": \"Visible\", \"type\": \"boolean\", \"default\": true, ",
           "{\"name\": \"Caption\", \"type\": \"string\", \"default\": \"\", ",
           "{\"name\": \"Color\", \"type\": \"colour\", \"default\": \"clWindow\", \"initial\": \"clBtnFace\", ",
           "{\"name\": \"Font\", \"type\": \"object\", \"class\": \"TFont\", \"default\": null, ",
       })
    EXPECT_NE(all.out.find(row), AnsiString::npos) << row;
  // The names a value may be spelled with: colours, cursors and charsets as well as enumerations.
  for (const std::regex& names : {
           // [^}]* keeps each match inside one property object, and [^\]]* keeps it inside that
           // property's values array.
           std::regex(
               "\\{\"name\": \"Color\", \"type\": \"colour\", [^}]*\"values\": \\[\"clBlack\", [^\\]]*\"clBtnFace\""),
           std::regex("\\{\"name\": \"Cursor\", \"type\": \"integer\", \"default\": \"crDefault\", [^}]*\"values\": "
                      "\\[\"crDefault\", \"crNone\", [^\\]]*\"crHourGlass\""),
           std::regex("\\{\"name\": \"Charset\", [^}]*\"values\": \\[\"ANSI_CHARSET\", \"DEFAULT_CHARSET\", "),
       })
    EXPECT_TRUE(std::regex_search(all.out, names));
  // Charset takes either an integer or one of its names, and the row says so.
  EXPECT_NE(Run({"properties", "TFont"}).out.find("  Charset: integer or one of ANSI_CHARSET DEFAULT_CHARSET SYMBOL"),
            AnsiString::npos);
  for (const char* c : {"TForm", "TLabel", "TMurvane", "TFont", "TBitmap"})
    EXPECT_NE(all.out.find(AnsiString("{\"class\": \"") + c + "\""), AnsiString::npos) << c;

  EXPECT_NE(Run({"properties", "TFont"})
                .out.find("  Quality: enumeration of fqDefault fqDraft fqProof "
                          "fqNonAntialiased fqAntialiased fqClearType fqClearTypeNatural; "
                          "default fqDefault; stored when not fqDefault\n"),
            AnsiString::npos)
      << "a class the rows nest is listed though nobody registers it";
  // Binary data is listed with how its bytes go, which no default or rule tells.
  const char* const layout =
      "a 32-bit little-endian byte count, then a BMP file of that many bytes (a count of 0: no picture)";
  // TBitmap has exactly one row, and its layout text appears word for word in both the plain and
  // the JSON listing.
  EXPECT_EQ(Run({"properties", "TBitmap"}).out, AnsiString("TBitmap (TPersistent)\n  Data: binary laid out as ") +
                                                    layout + "; default empty; stored when not empty\n");
  EXPECT_NE(all.out.find(AnsiString("{\"name\": \"Data\", \"type\": \"binary\", \"layout\": \"") + layout +
                         "\", \"default\": \"\", \"stored\": \"when not empty\"}"),
            AnsiString::npos);
  // An unknown class gives status 1, and naming two classes is a command-line error, status 2.
  EXPECT_EQ(Run({"properties", "TNoSuchClass"}).status, 1);
  EXPECT_EQ(Run({"properties", "TForm", "TLabel"}).status, 2);
}

// The listing and the reader go by one table: every property `properties` lists, nested
// ones as Font.Height, is read without a problem for every registered class; a name the
// reader refuses is not listed, nor named in another row's rule.
TEST_F(MrvformTest, PropertiesListWhatTheReaderTakesAndNothingElse) {
  // Builds one description per listed class from the plain listing. Each must then check clean, so
  // the listing and the reader must agree.
  Result listing = Run({"properties"});
  ASSERT_EQ(listing.status, 0) << listing.err;
  std::map<AnsiString, std::vector<AnsiString>> rows;  // class: its rows, as listed
  std::vector<AnsiString> order;
  std::istringstream lines(listing.out);
  // A line not starting with a space begins a class, named by everything before its first space.
  // Indented lines are rows of the latest class, with the two-space indent removed.
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    if (line[0] != ' ')
      order.push_back(line.substr(0, line.find(' ')));
    else
      rows[order.back()].push_back(line.substr(2));
  }
  ASSERT_TRUE(rows.count("TFont"));
  // A value each row takes: its default where it has one, else one of its kind.
  std::function<void(const AnsiString&, const AnsiString&, AnsiString&)> say = [&](const AnsiString& cls,
                                                                                   const AnsiString& prefix,
                                                                                   AnsiString& out) {
    for (const AnsiString& row : rows[cls]) {
      const AnsiString name = row.substr(0, row.find(':'));
      const AnsiString kind = row.substr(name.size() + 2, row.find_first_of(" ;", name.size() + 2) - name.size() - 2);
      const std::size_t at = row.find("; default ");
      AnsiString dflt = at == AnsiString::npos ? "" : row.substr(at + 10, row.find_first_of(" ;", at + 10) - at - 10);
      AnsiString value;
      if (kind == "object") {
        // An object row recurses into its class's rows with "Name." added in front. "Font: object
        // TFont; ..." thus yields lines such as Font.Height.
        say(row.substr(row.find("object ") + 7, row.find(';') - row.find("object ") - 7), prefix + name + ".", out);
        continue;
      } else if (kind == "enumeration") {
        // An enumeration takes the first name after " of ".
        value = row.substr(row.find(" of ") + 4, row.find_first_of(" ;", row.find(" of ") + 4) - row.find(" of ") - 4);
      } else if (kind == "set") {
        value = "[]";
      } else if (kind == "string") {
        value = "''";
      } else if (kind == "binary") {
        // Four zero bytes. For a bitmap's Data these are a byte count of 0, meaning no picture.
        value = "{00000000}";
      } else if (kind == "event") {
        value = "SomeHandler";
      } else {
        // A colour row with default "clWindow (a new one ...)" gives "clWindow", since the default
        // stops at the first space. A row with no default falls back to a value of its kind.
        value = !dflt.empty() ? dflt : kind == "colour" ? "clRed" : kind == "boolean" ? "False" : "96";
      }
      out += "    " + prefix + name + " = " + value + "\n";
    }
  };
  ASSERT_TRUE(rows.count("TMurvane") && rows.count("TLabel")) << listing.out;
  for (const AnsiString& cls : order) {
    // These classes appear only nested inside other rows, so no description of their own is made
    // for them.
    if (cls == "TFont" || cls == "TBitmap" || cls == "TPicture" || cls == "TPen" || cls == "TBrush")
      continue;  // nested: said through the rows that hold them
    AnsiString said;
    say(cls, "", said);
    const AnsiString text = cls == "TForm" ? "object F: TForm\n" + said + "end\n"
                                           : "object F: TForm\n  object X: " + cls + "\n" + said + "  end\nend\n";
    Write("all.dfm", text);
    // The ignored codes judge layout, text size and picture files. What is left is about the
    // property names and values themselves.
    Result r = Run({"check", "--ignore=outside-parent,label-cut,caption-cut,missing-picture", Path("all.dfm")});
    EXPECT_EQ(r.out, "") << text;
    EXPECT_EQ(r.status, 0) << r.err;
  }

  struct Refused {
    const char* cls;
    const char* name;
  } refused[] = {{"TMurvane", "ParentFont"}, {"TMurvane", "Font.Quality2"}, {"TLabel", "Font.Bitmap"}};
  for (const Refused& c : refused) {
    Write("refused.dfm",
          AnsiString("object F: TForm\n  object X: ") + c.cls + "\n    " + c.name + " = 1\n  end\nend\n");
    EXPECT_NE(Run({"check", Path("refused.dfm")}).out.find("[unknown-property]"), AnsiString::npos) << c.name;
    // The part after the last '.'. With no dot, rfind gives npos and npos + 1 wraps to 0, so the
    // whole name is used.
    const AnsiString last = AnsiString(c.name).substr(AnsiString(c.name).rfind('.') + 1);
    for (const auto& [cls, list] : rows) {
      if (cls != c.cls && !(cls == "TFont" && AnsiString(c.name).rfind("Font.", 0) == 0)) continue;
      for (const AnsiString& row : list) EXPECT_NE(row.rfind(last + ":", 0), 0u) << cls << ": " << row;
    }
  }
  // A row's rule names only properties its class lists.
  for (const auto& [cls, list] : rows)
    for (const AnsiString& row : list) {
      // For a rule such as "stored always, while ParentColor is off", the word after "while " must
      // be a row of the same class.
      const std::size_t at = row.find("while ");
      if (at == AnsiString::npos || row.find(" is off", at) == AnsiString::npos) continue;
      const AnsiString named = row.substr(at + 6, row.find(' ', at + 6) - at - 6);
      EXPECT_TRUE(
          std::any_of(list.begin(), list.end(), [&](const AnsiString& r) { return r.rfind(named + ":", 0) == 0; }))
          << cls << ": " << row;
    }
}

// Font.Quality is read, kept and written back as it was.
TEST_F(MrvformTest, FontQualityIsKeptThroughAResave) {
  Write("quality.dfm",
        "object F: TForm\n  object L: TLabel\n    Font.Quality = fqClearType\n    ParentFont = False\n  end\nend\n");
  // Written as binary and printed back, so Font.Quality survives both the reader and the binary
  // writer.
  ASSERT_EQ(Run({"resave", Path("quality.dfm"), Path("again.dfm"), "--to", "binary"}).status, 0);
  Result back = Run({"print", Path("again.dfm")});
  EXPECT_NE(back.out.find("    Font.Quality = fqClearType\n"), AnsiString::npos) << back.out;
}

TEST_F(MrvformTest, PictureWritesTheBitmapAsThePlatformDecodesIt) {
  const AnsiString bmp = MRV_TEST_DATA "/bmpsuite/g/pal4.bmp";
  Result r = Run({"picture", bmp, Path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err;
  TBitmap bitmap;
  bitmap.LoadFromFile(bmp);
  // The PNG must equal, pixel for pixel, the surface the library draws from its own load of the
  // same BMP.
  EXPECT_EQ(ReadPng(Path("out.png")), bitmap.DrawSurface());
}

// A PNG's pixels as 0xAARRGGBB, its transparency kept.
std::vector<std::uint32_t> ReadArgb(const AnsiString& path, int& width, int& height) {
  // Zero-initialised as libpng's simplified API requires. `version` must be set before the read
  // begins.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint32_t> pixels;
  if (png_image_begin_read_from_file(&image, path.c_str())) {
    // BGRA places bytes B, G, R, A in memory. Read as a uint32 on a little-endian host, that gives
    // 0xAARRGGBB.
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // A row stride of 0 means the rows are packed. If the read fails, the vector is emptied so the
    // caller's size check fails.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
  }
  // The size comes from the header as far as it was read, and stays 0 when reading never began.
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return pixels;
}

TEST_F(MrvformTest, IconWritesTheImageScaledWithItsTransparency) {
  const AnsiString ico = MRV_SOURCE_DIR "/src/demo/MrvDemo.ico";
  // The icon's 32-pixel image, decoded directly, is the reference that every scaled output is
  // compared with.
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
    // Each output pixel must equal the source pixel (x / factor, y / factor), including alpha. For
    // example, at size 64, pixel (5, 3) comes from (2, 1).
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
  // regex_match must cover the whole output: every line reads "Page: TClass TClass", ending in a
  // newline.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("([A-Za-z0-9_ ]+:( T[A-Za-z0-9_]+)+\n)+"))) << r.out;
  // At least one page lists TMurvane.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)[A-Za-z0-9_ ]+:( T[A-Za-z0-9_]+)* TMurvane[ \n]"))) << r.out;
}

TEST_F(MrvformTest, FailuresExitNonZeroWithAMessageAndWriteNothing) {
  Write("form.dfm", kForm);
  Write("settings.dfm", Read(kSettings));
  Write("bad.dfm", "object Form1: TForm1\n  Caption = 'open\nend\n");
  TBytes binary = ObjectTextToBinary(TBytes(kForm.begin(), kForm.end()));
  // The first 30 bytes of the stream form end inside a string that starts at byte 27.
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
  // Taken after the fixture files are written, so any file a failing case creates shows up as a
  // difference.
  const std::set<AnsiString> before = Files();
  for (const Case& c : cases) {
    Result r = Run(c.args);
    // Labels a failure by its verb and last argument.
    AnsiString what = c.args.empty() ? "(no arguments)" : c.args[0] + " " + c.args.back();
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), AnsiString::npos) << what << ": " << r.err;
    // Errors go to stderr only, so stdout stays empty in every case.
    EXPECT_TRUE(r.out.empty()) << what;
    EXPECT_EQ(Files(), before) << what;
  }
}

// The form the diff cases edit: a panel in a panel, two labels beside it.
const AnsiString kDiffBase =
    "object Form1: TForm1\n"
    "  Caption = 'Demo'\n"
    "  object Panel1: TPanel\n"
    "    Left = 8\n"
    "    object Inner: TLabel\n"
    "      Caption = 'In'\n"
    "    end\n"
    "  end\n"
    "  object Panel2: TPanel\n"
    "    Caption = 'Old'\n"
    "    Font.Style = [fsBold]\n"
    "  end\n"
    "  object Label1: TLabel\n"
    "    Caption = 'One'\n"
    "  end\n"
    "end\n";

// Replaces only the first occurrence. When the text is missing, it records a non-fatal failure and
// returns the text unchanged, so that case also fails its comparison.
AnsiString Replaced(AnsiString text, const AnsiString& from, const AnsiString& to) {
  auto at = text.find(from);
  EXPECT_NE(at, AnsiString::npos) << from;
  return at == AnsiString::npos ? text : text.replace(at, from.size(), to);
}

// The line prefixes are: ~ changed, - removed, + added, > moved, % renamed. Any difference gives
// status 1 with nothing on stderr.
TEST_F(MrvformTest, DiffTellsEachChangeWithItsPathAndBothValues) {
  Write("base.dfm", kDiffBase);
  const AnsiString panel2 = "  object Panel2: TPanel\n    Caption = 'Old'\n    Font.Style = [fsBold]\n  end\n";
  const AnsiString inner = "    object Inner: TLabel\n      Caption = 'In'\n    end\n";
  struct Case {
    const char* what;
    AnsiString edited;
    AnsiString out;
  } cases[] = {
      {"a changed property", Replaced(kDiffBase, "'Old'", "'New'"), "~ Form1.Panel2.Caption: 'Old' -> 'New'\n"},
      {"properties added and removed",
       Replaced(Replaced(kDiffBase, "    Left = 8\n", ""), "[fsBold]", "[fsBold, fsItalic]\n    Tag = 3"),
       "- Form1.Panel1.Left = 8\n~ Form1.Panel2.Font.Style: [fsBold] -> [fsBold, fsItalic]\n+ Form1.Panel2.Tag = 3\n"},
      {"an added object",
       Replaced(kDiffBase, "[fsBold]\n", "[fsBold]\n    object Murvane1: TMurvane\n      Tag = 1\n    end\n"),
       "+ Form1.Panel2.Murvane1: TMurvane\n"},
      {"a removed object", Replaced(kDiffBase, panel2, ""), "- Form1.Panel2: TPanel\n"},
      {"an object moved to another parent",
       Replaced(Replaced(kDiffBase, inner, ""), "    Caption = 'One'\n", "    Caption = 'One'\n" + inner),
       "> Form1.Panel1.Inner -> Form1.Label1.Inner: TLabel\n"},
      {"an object moved among its siblings", "", ""},
      {"a renamed object", Replaced(kDiffBase, "Panel2: TPanel", "Panel9: TPanel"),
       "% Form1.Panel2 -> Form1.Panel9: TPanel\n"},
      {"a changed class", Replaced(kDiffBase, "Label1: TLabel", "Label1: TMurvane"),
       "~ Form1.Label1: TLabel -> TMurvane\n"},
  };
  // Label1 from last to first among the form's children: Panel1 and Panel2 keep their order.
  const AnsiString label1 = "  object Label1: TLabel\n    Caption = 'One'\n  end\n";
  // Set after the array because it needs label1, which is declared below it. Label1 moves from
  // third to first, counted from 1 among the form's children.
  cases[5].edited = Replaced(Replaced(kDiffBase, label1, ""), "  object Panel1", label1 + "  object Panel1");
  cases[5].out = "> Form1.Label1: place 3 -> 1\n";
  for (const Case& c : cases) {
    Write("edited.dfm", c.edited);
    Result r = Run({"diff", Path("base.dfm"), Path("edited.dfm")});
    EXPECT_EQ(r.status, 1) << c.what << ": " << r.err;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_EQ(r.err, "") << c.what;
  }

  Write("edited.dfm", Replaced(kDiffBase, panel2, ""));
  // The JSON form gives one object per change, inside an array that ends with a newline.
  Result json = Run({"diff", "--format", "json", Path("base.dfm"), Path("edited.dfm")});
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"change\": \"removed\", \"what\": \"object\", \"path\": \"Form1.Panel2\", \"class\": \"TPanel\"}\n"
            "]\n");
  Write("edited.dfm", Replaced(kDiffBase, "'Old'", "'New'"));
  json = Run({"diff", "--format", "json", Path("base.dfm"), Path("edited.dfm")});
  EXPECT_EQ(json.out,
            "[\n"
            "  {\"change\": \"changed\", \"what\": \"property\", \"path\": \"Form1.Panel2.Caption\", \"from\": "
            "\"'Old'\", \"to\": \"'New'\"}\n"
            "]\n");
}

// A dialog's handlers, its form's and its controls', as a real one names them: known to every
// verb, kept through a resave in either form, compared by diff.
TEST_F(MrvformTest, EventPropertiesAreKnownToTheTools) {
  const AnsiString dialog = MRV_TEST_DATA "/forms/EventsDialog.dfm";
  Result check = Run({"check", dialog});
  EXPECT_EQ(check.out, "");
  EXPECT_EQ(check.status, 0);
  Result render = Run({"render", dialog, Path("dialog.png")});
  EXPECT_EQ(render.status, 0) << render.err;
  EXPECT_EQ(render.err, "");

  ASSERT_EQ(Run({"resave", dialog, Path("resaved.dfm")}).status, 0);
  // Resaving the dialog's text reproduces the file exactly, so no handler is dropped or reordered.
  EXPECT_EQ(Read("resaved.dfm"), Read(dialog));
  ASSERT_EQ(Run({"convert", "--to", "binary", dialog, Path("dialog.bin")}).status, 0);
  ASSERT_EQ(Run({"resave", Path("dialog.bin"), Path("resaved.bin")}).status, 0);
  // The same holds for the binary form: resaving its conversion gives the same bytes.
  EXPECT_EQ(Read("resaved.bin"), Read("dialog.bin"));

  Write("edited.dfm", Replaced(Replaced(Read(dialog), "OnClick = OkButtonClick", "OnClick = OkClick"),
                               "  OnKeyDown = FormKeyDown\n", ""));
  Result diff = Run({"diff", dialog, Path("edited.dfm")});
  EXPECT_EQ(diff.status, 1);
  // The form's own removed handler comes before the changed handler of its button, in the order
  // they stand in the description.
  EXPECT_EQ(diff.out,
            "- OptionsDlg.OnKeyDown = FormKeyDown\n~ OptionsDlg.OkButton.OnClick: OkButtonClick -> OkClick\n");

  // A name no method can have is told, and the description still reads.
  Write("bad.dfm", Replaced(Read(dialog), "OnClick = HeadingClick", "OnClick = Heading.Click"));
  Result bad = Run({"check", Path("bad.dfm")});
  // A dotted handler name is only a warning, so the status stays 0 and --ignore can hide it.
  EXPECT_EQ(bad.out, Path("bad.dfm") +
                         ":28:15: warning: Heading.OnClick: 'Heading.Click' is no method name "
                         "[bad-handler-name]\n");
  EXPECT_EQ(bad.status, 0);
  EXPECT_EQ(Run({"check", "--ignore=bad-handler-name", Path("bad.dfm")}).out, "");

  EXPECT_NE(Run({"properties", "TForm"})
                .out.find("  OnCloseQuery: event TCloseQueryEvent; default nil; stored when a method is named\n"),
            AnsiString::npos);
  EXPECT_NE(Run({"properties", "--format", "json", "TMurvane"})
                .out.find("{\"name\": \"OnMouseDown\", \"type\": \"event\", \"event\": \"TMouseEvent\", "
                          "\"default\": null, \"stored\": \"when a method is named\"}"),
            AnsiString::npos);
}

// A description and its conversion to either binary form are the same form.
TEST_F(MrvformTest, DiffFindsAFormEqualToItsConversions) {
  // The demo and the settings form, each converted to both binary forms, must equal their source.
  // The check runs in both directions, and the JSON is an empty array.
  for (const AnsiString& form : {AnsiString(MRV_SOURCE_DIR "/src/demo/DemoForm.dfm"), kSettings}) {
    for (const char* to : {"binary", "stream"}) {
      ASSERT_EQ(Run({"convert", "--to", to, form, Path("converted")}).status, 0) << form;
      Result r = Run({"diff", form, Path("converted")});
      EXPECT_EQ(r.status, 0) << form << " " << to << "\n" << r.out << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(Run({"diff", "--format", "json", Path("converted"), form}).out, "[]\n");
    }
  }
  // A real binary form and its text version are the same form.
  Result real = Run({"diff", kSettings, MRV_TEST_DATA "/forms/SettingsBinary.dfm"});
  EXPECT_EQ(real.status, 0) << real.out << real.err;
  // A binary form against an edited text of itself: values compare as the text spells them.
  ASSERT_EQ(Run({"convert", "--to", "binary", kSettings, Path("settings.bin")}).status, 0);
  Write("edited.dfm", Replaced(Read(kSettings), "  Top = 108\n", "  Top = 1080\n"));
  Result edited = Run({"diff", Path("settings.bin"), Path("edited.dfm")});
  EXPECT_EQ(edited.status, 1);
  // Values are compared as the text spells them, so the binary 108 shows against 1080.
  EXPECT_EQ(edited.out, "~ SettingsDlg.Top: 108 -> 1080\n");
}

// Trouble reading the files or the command line gives status 2, which keeps it apart from 1, the
// status for differences found.
TEST_F(MrvformTest, DiffTroubleExitsTwoNamingTheFile) {
  Write("form.dfm", kForm);
  Write("bad.dfm", "object Form1: TForm1\n  Caption = 'open\nend\n");
  struct Case {
    std::vector<AnsiString> args;
    AnsiString message;
  } cases[] = {
      {{"diff", Path("missing.dfm"), Path("form.dfm")}, "Cannot open file \"" + Path("missing.dfm") + "\""},
      {{"diff", Path("form.dfm"), Path("bad.dfm")}, "Unterminated string at " + Path("bad.dfm") + ":2:13"},
      {{"diff", Path("form.dfm"), Dir.string()}, "Cannot open file \"" + Dir.string() + "\". It is a directory"},
      {{"diff", Path("form.dfm")}, "mrvform diff: expected 2 arguments, got 1"},
      {{"diff", "--format", "xml", Path("form.dfm"), Path("form.dfm")}, "--format takes text or json, not \"xml\""},
  };
  for (const Case& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.message << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), AnsiString::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
