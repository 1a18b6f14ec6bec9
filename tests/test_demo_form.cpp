// The demo window as its description gives it: objects, nesting, stored values, pictures; and
// the committed sources that make it (the description is its own printed form, the pictures
// and the icon are what the generator makes).

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "DemoTestSupport.h"
#include "Icon.h"
#include "Streaming.h"
#include "Streams.h"

namespace {

// Returns the bitmap's stored form as the form description saves it. The tests below read it as a
// 4-byte little-endian count followed by a BMP file.
TBytes StoredData(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.WriteData(stream);
  return stream.TakeBytes();
}

// Reads an unsigned little-endian 32-bit value at byte `at`; the bytes 54, 0, 0, 0 give 54. The
// top byte is cast before its shift by 24 because a byte promoted to int and shifted into the sign
// bit would overflow.
std::uint32_t Le32(const TBytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Returns everything the command wrote to standard output. `status` gets `pclose`'s wait status,
// so 0 means a normal exit with code 0. If `popen` fails, `status` keeps the caller's value, -1 in
// every caller here, so the following assertion fails.
std::string RunAndCapture(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  *status = pclose(pipe);
  return out;
}

// Reads a whole file, with 64 << 20 = 67,108,864 bytes as the size limit passed on.
TBytes FileBytes(const std::string& path) { return ReadRegularFile(path, 64u << 20); }

// Both paths come from macros set by the build, so the tests find the committed sources and built
// programs wherever the tree lives.
const std::string kSource = MRV_SOURCE_DIR "/src/demo/";
const std::string kBin = MRV_BIN_DIR "/";

}  // namespace

// Checks the form-level values the description stores, together with the font and scaling defaults
// that decide how the window looks.
TEST(DemoDescription, TheWindowHoldsItsStoredValuesAndTheDefaultsThatShowIt) {
  TForm1& form = DemoWindow();
  EXPECT_EQ(form.Name(), "Form1");
  EXPECT_EQ(form.Left(), 270);
  EXPECT_EQ(form.Top(), 104);
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_EQ(form.Caption(), "TMurvanes all around ..");
  EXPECT_EQ(form.ClientWidth(), 420);
  EXPECT_EQ(form.ClientHeight(), 265);
  EXPECT_EQ(form.Font()->Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(form.Font()->Color(), clWindowText);
  EXPECT_EQ(form.Font()->Height(), -11);
  EXPECT_EQ(form.Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(form.Font()->Style(), 0);
  EXPECT_EQ(form.PixelsPerInch(), 96);
  EXPECT_EQ(form.TextHeight(), 13);
  EXPECT_EQ(form.Position(), poDesigned);
  EXPECT_TRUE(form.Scaled());
  // Loading the description does not show the form.
  EXPECT_FALSE(form.Visible()) << "hidden until the message loop shows it";
}

// Every object is owned by the form in description order, depth first, while each object's parent
// is the object it is nested in. For example, `Murvane4` follows `Label1` because both lie under
// `Murvane1`.
TEST(DemoDescription, ObjectsStandInTheirOrderAndNestingAndTheFieldsPointAtThem) {
  TForm1& form = DemoWindow();
  struct Row {
    const char* Name;
    const char* Class;
    const char* Parent;
  };
  const std::vector<Row> expected = {{"mrv1", "TMurvane", "Form1"},        {"Murvane1", "TMurvane", "mrv1"},
                                     {"Murvane2", "TMurvane", "Murvane1"}, {"Label1", "TLabel", "Murvane2"},
                                     {"Murvane4", "TMurvane", "Murvane1"}, {"Murvane3", "TMurvane", "mrv1"},
                                     {"Label2", "TLabel", "Murvane3"},     {"Label3", "TLabel", "Murvane3"}};
  // This is an assertion so that the loop below never indexes past `expected`.
  ASSERT_EQ(form.ComponentCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    // Every component the form owns must be a control, or the parent checks below could not run.
    auto* c = dynamic_cast<TControl*>(form.Components(i));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Name(), expected[i].Name);
    EXPECT_EQ(c->ClassInfo().Name(), expected[i].Class);
    ASSERT_NE(c->Parent(), nullptr);
    EXPECT_EQ(c->Parent()->Name(), expected[i].Parent);
  }
  const std::vector<std::pair<TControl*, const char*>> fields = {
      {form.mrv1, "mrv1"},     {form.Murvane1, "Murvane1"}, {form.Murvane2, "Murvane2"}, {form.Murvane3, "Murvane3"},
      {form.Label1, "Label1"}, {form.Label2, "Label2"},     {form.Label3, "Label3"},     {form.Murvane4, "Murvane4"}};
  // Each published field must point at the component that bears its name.
  for (const auto& [field, name] : fields) EXPECT_EQ(field, form.FindComponent(name)) << name;
}

// Runs one row per panel and checks every stored property against the table, then checks that the
// unstored frame and picture-source properties kept their defaults.
TEST(DemoDescription, PanelsHoldTheirTable) {
  TForm1& form = DemoWindow();
  struct Row {
    TMurvane* Panel;
    TRect Bounds;
    TAlign Align;
    const char* Caption;
    TCaptionBorder Border;
    TCaptionType Type;
    TAlignment Alignment;
    TColor FG, BG;
    TWallPaper WallPaper;
    TColor Transparent;
    int FontHeight;
    TFontStyles FontStyle;
    TColor FontColor;
  };
  const TFontStyles bold = FontStyle(fsBold), italic = FontStyle(fsItalic);
  // A table: one case a line.
  // clang-format off
  const Row rows[] = {
      {form.mrv1, {0, 0, 420, 265}, alClient, "Murvane Demo Application", cbTop, ctRaised, taCenter, clBlack, clRed,
       wpWallPaper, clNone, -19, 0, clBlack},
      {form.Murvane1, {16, 40, 225, 257}, alNone, "Left Caption", cbLeft, ctNormal, taCenter, clTeal, clBlack, wpAuto,
       clNone, -13, static_cast<TFontStyles>(bold | italic), clBlack},
      {form.Murvane2, {40, 8, 201, 117}, alNone, "Bottom Title", cbBottom, ctLowered, taCenter, clWindowText, clWhite,
       wpAuto, clNone, -13, bold, clBlack},
      {form.Murvane4, {40, 124, 201, 209}, alNone, "Transparent Bitmap", cbTop, ctRaised, taCenter, clWindowText,
       clWhite, wpWallPaper, clWhite, -13, bold, clBlack},
      {form.Murvane3, {232, 40, 401, 257}, alNone, "Right?", cbRight, ctRaised, taRightJustify, clWindowText, clWhite,
       wpAuto, clNone, -19, 0, clRed},
  };
  // clang-format on
  for (const Row& r : rows) {
    ASSERT_NE(r.Panel, nullptr);
    SCOPED_TRACE(r.Panel->Name());
    TMurvane& p = *r.Panel;
    EXPECT_EQ(p.BoundsRect(), r.Bounds);
    // Client size equals bounds size, so a panel keeps no non-client border. `mrv1` therefore
    // fills the form's 420 x 265 client area exactly.
    EXPECT_EQ(p.ClientWidth(), r.Bounds.Width());
    EXPECT_EQ(p.ClientHeight(), r.Bounds.Height());
    EXPECT_EQ(p.Align(), r.Align);
    EXPECT_EQ(p.Caption(), r.Caption);
    EXPECT_EQ(p.CaptionBorder(), r.Border);
    EXPECT_EQ(p.CaptionType(), r.Type);
    EXPECT_EQ(p.Alignment(), r.Alignment);
    EXPECT_EQ(p.FGColor(), r.FG);
    EXPECT_EQ(p.BGColor(), r.BG);
    EXPECT_EQ(p.WallPaper(), r.WallPaper);
    EXPECT_EQ(p.TransparentColor(), r.Transparent);
    EXPECT_EQ(p.Font()->Name(), "Arial");
    EXPECT_EQ(p.Font()->Height(), r.FontHeight);
    EXPECT_EQ(p.Font()->Style(), r.FontStyle);
    EXPECT_EQ(p.Font()->Color(), r.FontColor);
    EXPECT_EQ(p.Font()->Charset(), ANSI_CHARSET);
    EXPECT_FALSE(p.ParentFont());
    EXPECT_EQ(p.Color(), clBtnFace);
    // The frame, the picture sources and the visibility keep their defaults.
    EXPECT_EQ(p.BevelOuter(), bvRaised);
    EXPECT_EQ(p.BevelInner(), bvNone);
    EXPECT_EQ(p.BevelWidth(), 1);
    EXPECT_EQ(p.BorderWidth(), 0);
    EXPECT_EQ(p.Picture(), "");
    EXPECT_EQ(p.ResourceID(), -1);
    EXPECT_EQ(p.ResourceName(), "");
    EXPECT_TRUE(p.Visible());
    // Panels are created while the form loads, so naming them does not copy the name into their
    // text (see the WindowText test).
    EXPECT_EQ(p.Text(), "") << "a loaded panel has no window text of its own";
  }
}

// Captions keep their carriage returns and the blanks before them, exactly as stored.
TEST(DemoDescription, LabelsHoldTheirTableWithCarriageReturnsAndTrailingBlanks) {
  TForm1& form = DemoWindow();
  const struct {
    TLabel* Label;
    TRect Bounds;
    const char* Caption;
  } rows[] = {
      // Stored 56, 56 and 50 high, each is fitted to its lines as the reading ends.
      {form.Label1,
       {8, 16, 155, 64},
       "This is a TMurvane with CaptionType \rset to cbBottom and WallPaper\rset to wpOnce"},
      {form.Label2, {32, 16, 118, 64}, "As you see you \rcan also justify \rthe caption to the \rlower right side."},
      {form.Label3, {4, 160, 133, 196}, "This demo looks best \rwith 16 bit or true color\rDisplay Modes."},
  };
  for (const auto& r : rows) {
    ASSERT_NE(r.Label, nullptr);
    SCOPED_TRACE(r.Label->Name());
    TLabel& l = *r.Label;
    // The expected heights are the fitted ones: 64 - 16 = 48 for the first two labels and 196 -
    // 160 = 36 for the third.
    EXPECT_EQ(l.BoundsRect(), r.Bounds);
    EXPECT_EQ(l.Caption(), r.Caption);
    EXPECT_EQ(l.Alignment(), taCenter);
    EXPECT_TRUE(l.WordWrap());
    EXPECT_TRUE(l.Transparent());
    EXPECT_TRUE(l.AutoSize());
    EXPECT_FALSE(l.ParentFont());
    EXPECT_EQ(l.Font()->Name(), "Arial");
    EXPECT_EQ(l.Font()->Height(), -11);
    EXPECT_EQ(l.Font()->Style(), 0);
    EXPECT_EQ(l.Font()->Color(), clBlack);
    EXPECT_EQ(l.Font()->Charset(), ANSI_CHARSET);
  }
}

// Each row gives the stored size, image size, pixel format and pixel offset of one picture. The
// offsets follow BMP layout: 14 + 40 header bytes plus 4 per palette entry give 1078 for 256
// colours, 118 for 16 and 54 for none.
TEST(DemoDescription, PicturesHaveTheirStoredFormsAndLooks) {
  TForm1& form = DemoWindow();
  const struct {
    TMurvane* Panel;
    std::uint32_t DataBytes;
    int Width, Height;
    TPixelFormat Format;
    std::uint32_t PixelOffset;
  } rows[] = {
      {form.mrv1, 17466, 128, 128, pf8bit, 1078},    {form.Murvane2, 17466, 128, 128, pf8bit, 1078},
      {form.Murvane1, 49210, 128, 128, pf24bit, 54}, {form.Murvane3, 49210, 128, 128, pf24bit, 54},
      {form.Murvane4, 2722, 100, 50, pf4bit, 118},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Panel->Name());
    TBitmap& picture = *r.Panel->Bitmap();
    EXPECT_EQ(picture.Width(), r.Width);
    EXPECT_EQ(picture.Height(), r.Height);
    EXPECT_EQ(picture.PixelFormat(), r.Format);
    TBytes data = StoredData(picture);
    ASSERT_EQ(data.size(), r.DataBytes);
    // The leading count covers the file alone: a picture of 17466 stored bytes is a BMP file of
    // 17462 bytes.
    EXPECT_EQ(Le32(data, 0), r.DataBytes - 4) << "the count in front of the file";
    EXPECT_EQ(data[4], 'B');
    EXPECT_EQ(data[5], 'M');
    EXPECT_EQ(Le32(data, 4 + 2), r.DataBytes - 4) << "bfSize";
    EXPECT_EQ(Le32(data, 4 + 10), r.PixelOffset) << "bfOffBits";
    EXPECT_EQ(Le32(data, 4 + 14), 40u) << "a BITMAPINFOHEADER";
    EXPECT_EQ(static_cast<std::int32_t>(Le32(data, 4 + 22)), r.Height) << "bottom-up rows";
    EXPECT_EQ(Le32(data, 4 + 30), 0u) << "BI_RGB";
    // Pixel bytes run to the end of the file. For the 4-bit picture, 2722 - 4 - 118 = 2600 = 50
    // rows of 52 bytes, which is 100 pixels at 4 bits padded to a multiple of 4.
    EXPECT_EQ(Le32(data, 4 + 34), r.DataBytes - 4 - r.PixelOffset) << "biSizeImage";
  }
  // `mrv1` and `Murvane2` store byte-identical pictures, and both are compared with the same
  // generated file below.
  EXPECT_EQ(StoredData(*form.mrv1->Bitmap()), StoredData(*form.Murvane2->Bitmap()));

  // Collects the distinct pixel values of the bitmap as drawn, not as stored.
  auto colours = [](TBitmap& b) {
    std::set<std::uint32_t> set(b.DrawSurface().Pixels().begin(), b.DrawSurface().Pixels().end());
    return set;
  };
  // Splits a 0xRRGGBB pixel into its red, green and blue channels.
  auto channels = [](std::uint32_t p) {
    return std::array<int, 3>{int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)};
  };
  const std::set<std::uint32_t> a = colours(*form.mrv1->Bitmap());
  EXPECT_EQ(a.size(), 97u);
  for (std::uint32_t p : a) {
    auto [r, g, b] = channels(p);
    // A grey here means channels within 4 of each other, with red at least 160.
    EXPECT_TRUE(std::abs(r - g) <= 4 && std::abs(g - b) <= 4 && r >= 160) << std::hex << p << " is no light grey";
  }
  for (TMurvane* panel : {form.mrv1, form.Murvane1, form.Murvane3})
    EXPECT_EQ(colours(*panel->Bitmap()).count(0xFFFFFF), 0u) << panel->Name() << " holds pure white";
  for (std::uint32_t p : colours(*form.Murvane1->Bitmap())) {
    auto [r, g, b] = channels(p);
    EXPECT_TRUE(r >= g && g > b && b >= 160) << std::hex << p << " is no light beige";
  }
  for (std::uint32_t p : colours(*form.Murvane3->Bitmap())) {
    auto [r, g, b] = channels(p);
    EXPECT_TRUE(g > r + 15 && b > r + 15 && r >= 160) << std::hex << p << " is no light cyan";
  }

  // D: the standard 16 colours with white last, a white ground and silver and grey lines.
  TBytes d = StoredData(*form.Murvane4->Bitmap());
  const std::uint32_t standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  // The colour table begins after the 4-byte count and the 14 + 40 header bytes. Its blue, green,
  // red and reserved bytes, read little-endian, give the 0xRRGGBB values listed above.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Le32(d, 4 + 54 + 4 * i), standard[i]) << "colour table entry " << i;
  int white = 0;
  for (std::uint32_t p : form.Murvane4->Bitmap()->DrawSurface().Pixels()) {
    EXPECT_TRUE(p == 0xFFFFFF || p == 0xC0C0C0 || p == 0x808080) << std::hex << p;
    white += p == 0xFFFFFF;
  }
  // 100 x 50 = 5000 pixels, of which between 4700 and 4800 must be white.
  EXPECT_NEAR(white / 5000.0, 0.95, 0.01);
  EXPECT_EQ(colours(*form.Murvane4->Bitmap()).size(), 3u);
}

TEST(DemoSources, TheDescriptionIsItsOwnPrintedForm) {
  int status = -1;
  // Runs `mrvform print` on the committed description; its output must match the file byte for
  // byte.
  std::string printed = RunAndCapture(kBin + "mrvform print '" + kSource + "DemoForm.dfm'", &status);
  ASSERT_EQ(status, 0);
  TBytes committed = FileBytes(kSource + "DemoForm.dfm");
  EXPECT_TRUE(printed == std::string(committed.begin(), committed.end()))
      << "src/demo/DemoForm.dfm differs from `mrvform print` of itself";
}

TEST(DemoSources, PicturesAndIconAreWhatTheGeneratorMakes) {
  // The directory is named after the process id, so runs at the same time do not share generator
  // output.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("mkpictures-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  int status = -1;
  RunAndCapture(kBin + "mkpictures '" + dir.string() + "'", &status);
  ASSERT_EQ(status, 0);
  TForm1& form = DemoWindow();
  const std::pair<TMurvane*, const char*> pictures[] = {{form.mrv1, "A.bmp"},
                                                        {form.Murvane1, "B.bmp"},
                                                        {form.Murvane2, "A.bmp"},
                                                        {form.Murvane3, "C.bmp"},
                                                        {form.Murvane4, "D.bmp"}};
  for (const auto& [panel, file] : pictures) {
    TBytes stored = StoredData(*panel->Bitmap());
    // The stored form minus its 4-byte count must equal the generated file exactly.
    EXPECT_TRUE(TBytes(stored.begin() + 4, stored.end()) == FileBytes((dir / file).string()))
        << panel->Name() << " does not hold " << file << "; run mkpictures --form";
  }
  TBytes icon = FileBytes(kSource + "MrvDemo.ico");
  EXPECT_TRUE(icon == FileBytes((dir / "MrvDemo.ico").string())) << "src/demo/MrvDemo.ico is stale";
  std::filesystem::remove_all(dir);

  // One 32 x 32 image of 16 colours.
  ASSERT_GE(icon.size(), 22u);
  // Bytes 4 and 5 of the icon directory give the image count, and the first entry at byte 6 gives
  // width, height and colour count.
  EXPECT_EQ(icon[4] | icon[5] << 8, 1) << "images in the file";
  EXPECT_EQ(icon[6], 32);
  EXPECT_EQ(icon[7], 32);
  EXPECT_EQ(icon[8], 16) << "colours";
  IconImage image = ReadIcon(icon);
  EXPECT_EQ(image.Width, 32);
  EXPECT_EQ(image.Height, 32);
}

// Every value comes back as stored, but for the labels' heights: each label was fitted to its
// lines as the reading ended, and writes the height it has.
TEST(DemoSources, WritingTheWindowBackGivesTheDescriptionItWasReadFrom) {
  // Builds the expected text from the committed description, with each label's stored height
  // replaced by the height the label now has.
  TBytes bytes = FileBytes(kSource + "DemoForm.dfm");
  std::string expected(bytes.begin(), bytes.end());
  TForm1& form = DemoWindow();
  for (TLabel* label : {form.Label1, form.Label2, form.Label3}) {
    // The first `Height = ` after the label's object line is the label's own, since a label holds
    // no nested objects.
    const std::size_t object = expected.find("object " + label->Name() + ": TLabel");
    ASSERT_NE(object, std::string::npos) << label->Name();
    const std::size_t height = expected.find("Height = ", object) + std::strlen("Height = ");
    // Replaces the number up to the end of its line, so stored and fitted heights of different
    // length both work.
    expected.replace(height, expected.find('\n', height) - height, std::to_string(label->Height()));
  }
  EXPECT_TRUE(WriteComponentText(form) == expected) << "the description stores other values than the window holds";
}
