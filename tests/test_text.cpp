// Fonts, pens and brushes; face lookup, text metrics and glyph placement. Glyph shapes belong
// to the fonts, so text is tested by shape: where the ink lies against the cell and the pen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Font.h"
#include "GlyphCache.h"
#include "Ink.h"
#include "Surface.h"
#include "Text.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

TFont MakeFont(const AnsiString& name, int height, TFontStyles style = 0) {
  TFont font;
  font.SetName(name);
  font.SetHeight(height);
  font.SetStyle(style);
  return font;
}

// The text in black on white, its first cell's top-left corner at (x, y).
Surface Drawn(const TFont& font, const AnsiString& text, int x = 4, int y = 4, int width = 120, int height = 60) {
  Surface s(width, height, kWhite);
  DrawText(s, x, y, text, font, kBlack);
  return s;
}

// Bilevel glyphs: every pixel is either the text colour or untouched.
class BilevelText : public ::testing::Test {
 protected:
  void SetUp() override { SetTextAntialiasing(false); }
  void TearDown() override { SetTextAntialiasing(true); }
};

// ---------------------------------------------------------------------------------------------
// TFont, TPen, TBrush

TEST(FontAttributes, SizeIsHeightInPointsAt96PixelsPerInch) {
  struct Case {
    int height;
    int size;
  };
  // Halves round away from zero; a positive (cell) height gives a negative size.
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-13, 10}, Case{-14, 11}, Case{-15, 11}, Case{-16, 12}, Case{-20, 15},
                 Case{20, -15}, Case{14, -11}}) {
    TFont font;
    font.SetHeight(c.height);
    EXPECT_EQ(font.Size(), c.size) << "height " << c.height;
  }
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-13, 10}, Case{-19, 14}, Case{-32, 24}, Case{16, -12}}) {
    TFont font;
    font.SetSize(c.size);
    EXPECT_EQ(font.Height(), c.height) << "size " << c.size;
  }
}

TEST(FontAttributes, NotifiesOncePerRealChange) {
  TFont font;
  int changes = 0;
  font.OnChange = [&] { ++changes; };
  font.SetName(font.Name());
  font.SetHeight(font.Height());
  font.SetStyle(font.Style());
  font.SetColor(font.Color());
  font.SetCharset(font.Charset());
  font.SetPitch(font.Pitch());
  font.SetQuality(font.Quality());
  font.SetSize(font.Size());
  EXPECT_EQ(changes, 0);

  font.SetName("Arial");
  font.SetHeight(-20);
  font.SetStyle(FontStyle(fsBold));
  font.SetColor(clRed);
  font.SetCharset(ANSI_CHARSET);
  font.SetPitch(fpFixed);
  font.SetQuality(fqClearType);
  font.SetSize(12);
  EXPECT_EQ(changes, 8);
}

TEST(FontAttributes, AssignCopiesEveryAttributeAndNotifiesOnce) {
  TFont source;
  source.SetName("Courier New");
  source.SetHeight(17);
  source.SetStyle(FontStyle(fsItalic) | FontStyle(fsStrikeOut));
  source.SetColor(clBtnShadow);
  source.SetCharset(ANSI_CHARSET);
  source.SetPitch(fpFixed);
  source.SetQuality(fqNonAntialiased);

  TFont target;
  int changes = 0;
  target.OnChange = [&] { ++changes; };
  target.Assign(&source);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target.Name(), "Courier New");
  EXPECT_EQ(target.Height(), 17);
  EXPECT_EQ(target.Style(), source.Style());
  EXPECT_EQ(target.Color(), clBtnShadow);
  EXPECT_EQ(target.Charset(), ANSI_CHARSET);
  EXPECT_EQ(target.Pitch(), fpFixed);
  EXPECT_EQ(target.Quality(), fqNonAntialiased);
  EXPECT_EQ(source.Name(), "Courier New");
}

TEST(FontAttributes, PenAndBrushAssignTheirOwnKindOnly) {
  TPen pen, otherPen;
  otherPen.SetColor(clBtnHighlight);
  pen.Assign(&otherPen);
  EXPECT_EQ(pen.Color(), clBtnHighlight);

  TBrush brush, otherBrush;
  otherBrush.SetColor(clNavy);
  otherBrush.SetStyle(bsClear);
  brush.Assign(&otherBrush);
  EXPECT_EQ(brush.Color(), clNavy);
  EXPECT_EQ(brush.Style(), bsClear);

  TFont font;
  EXPECT_THROW(font.Assign(&pen), EConvertError);
  EXPECT_THROW(pen.Assign(&brush), EConvertError);
  EXPECT_EQ(pen.Color(), clBtnHighlight);
}

// ---------------------------------------------------------------------------------------------
// Finding the face

TEST(FontLookup, ArialFindsTheMetricCompatibleFaceOfEachStyle) {
  struct Case {
    TFontStyles style;
    const char* file;
  };
  for (Case c : {Case{0, "LiberationSans-Regular.ttf"}, Case{FontStyle(fsBold), "LiberationSans-Bold.ttf"},
                 Case{FontStyle(fsItalic), "LiberationSans-Italic.ttf"},
                 Case{FontStyle(fsBold) | FontStyle(fsItalic), "LiberationSans-BoldItalic.ttf"},
                 Case{FontStyle(fsUnderline) | FontStyle(fsStrikeOut), "LiberationSans-Regular.ttf"}}) {
    FontFace face = FindFontFace(MakeFont("Arial", -11, c.style));
    EXPECT_EQ(face.Family, "Liberation Sans");
    EXPECT_EQ(ExtractFileName(face.Path), c.file);
    EXPECT_FALSE(face.SyntheticBold) << c.file;
    EXPECT_FALSE(face.SyntheticItalic) << c.file;
  }
}

TEST(FontLookup, UnknownFamiliesFindTheSansFace) {
  FontFace sans = FindFontFace(MakeFont("sans-serif", -11));
  for (const char* name : {"MS Sans Serif", "No Such Family 0xC0FFEE", ""}) {
    FontFace face = FindFontFace(MakeFont(name, -11));
    EXPECT_EQ(face.Path, sans.Path) << name;
    EXPECT_TRUE(SystemFileExists(face.Path)) << face.Path;
  }
}

// A face of another family than the font names is a substitution; the font's own family,
// spelled with other case or blanks or by a face's second name, is not.
TEST(FontLookup, TellsWhereAFaceOfAnotherFamilyStandsIn) {
  struct Case {
    const char* name;
    bool substituted;
  } cases[] = {
      {"Arial", true},
      {"No Such Family 0xC0FFEE", true},
      {"MS Sans Serif", true},
      {"Liberation Sans", false},
      {"liberationSANS", false},
      {"DejaVu Sans Condensed", false},
      {"", false},  // no family asked for
  };
  for (const Case& c : cases) {
    const FontFace face = FindFontFace(MakeFont(c.name, -11));
    EXPECT_EQ(face.Substituted, c.substituted) << c.name << " found " << face.Family;
  }
}

TEST(FontLookup, SynthesisesOnlyTheStylesAFamilyLacks) {
  // Noto Mono ships in one upright regular face only.
  FontFace regular = FindFontFace(MakeFont("Noto Mono", -11));
  if (regular.Family != "Noto Mono") GTEST_SKIP() << "Noto Mono is not installed";
  FontFace boldItalic = FindFontFace(MakeFont("Noto Mono", -11, FontStyle(fsBold) | FontStyle(fsItalic)));
  EXPECT_EQ(boldItalic.Path, regular.Path);
  EXPECT_TRUE(boldItalic.SyntheticBold);
  EXPECT_TRUE(boldItalic.SyntheticItalic);
  EXPECT_FALSE(regular.SyntheticBold || regular.SyntheticItalic);
}

// ---------------------------------------------------------------------------------------------
// Metrics

// Ascent and descent are the OS/2 win metrics scaled to the em and rounded, the same in
// every style of the family; a positive height picks the em.
TEST(TextMetrics, CellIsTheWinMetricsAtTheEm) {
  struct Case {
    int height;
    int ascent;
    int descent;
  };
  for (TFontStyles style :
       {TFontStyles(0), FontStyle(fsBold), FontStyle(fsItalic), TFontStyles(FontStyle(fsBold) | FontStyle(fsItalic))})
    for (Case c : {Case{-11, 10, 2}, Case{-13, 12, 3}, Case{-19, 17, 4}, Case{-20, 18, 4}, Case{20, 16, 4}}) {
      TextMetrics m = MeasureFont(MakeFont("Arial", c.height, style));
      EXPECT_EQ(m.Ascent, c.ascent) << c.height << " style " << int(style);
      EXPECT_EQ(m.Descent, c.descent) << c.height << " style " << int(style);
    }
  // +20 is drawn at the em of -18.
  for (bool smoothing : {true, false}) {
    SetTextAntialiasing(smoothing);
    EXPECT_EQ(Drawn(MakeFont("Arial", 20), "Hg"), Drawn(MakeFont("Arial", -18), "Hg")) << smoothing;
  }
  SetTextAntialiasing(true);
}

TEST(TextMetrics, PositiveHeightIsAWholeEmCellThatFits) {
  for (int height = 1; height <= 100; ++height) {
    TextMetrics m = MeasureFont(MakeFont("Arial", height));
    EXPECT_LE(m.Height(), height);
    EXPECT_GE(m.Height(), height - 1);
  }
}

TEST_F(BilevelText, NegativeHeightIsTheEmHeight) {
  // Liberation Sans's capitals stand 0.69 em tall; the cell is taller than the em.
  for (int em : {11, 16, 20, 32, 64}) {
    TFont font = MakeFont("Arial", -em);
    TextMetrics m = MeasureFont(font);
    EXPECT_GT(m.Height(), em);
    EXPECT_LE(m.Height(), em * 5 / 4 + 1);
    Ink ink = InkOf(Drawn(font, "H", 4, 4, 120, 100), kWhite);
    EXPECT_NEAR(ink.Box.Height(), 0.69 * em, 1.0) << "em " << em;
  }
}

// Ink above the cell's top row or below its bottom row is not drawn: at -8 the ring of
// Liberation Sans's capital A with ring reaches above the cell and is cut at its top row.
TEST(TextMetrics, NoInkOutsideTheCellsRows) {
  for (bool smoothing : {true, false}) {
    SetTextAntialiasing(smoothing);
    for (const TFont& font : {MakeFont("Arial", -8), MakeFont("Arial", -20), MakeFont("Arial", 20),
                              MakeFont("Arial", -13, FontStyle(fsBold)), MakeFont("MS Sans Serif", -11),
                              MakeFont("Times New Roman", -24, FontStyle(fsItalic))}) {
      SCOPED_TRACE(font.Name() + " " + IntToStr(font.Height()) + (smoothing ? " smoothing allowed" : " bilevel"));
      TextMetrics m = MeasureFont(font);
      const AnsiString text = "\xC5gjpqy|()[]\xC9\xC0";
      Surface s = Drawn(font, text, 10, 10, 160, 60);
      Ink ink = InkOf(s, kWhite);
      EXPECT_GE(ink.Box.Top, 10) << Picture(s, kWhite, kBlack);
      EXPECT_LE(ink.Box.Bottom, 10 + m.Height()) << Picture(s, kWhite, kBlack);
    }
    Ink ring = InkOf(Drawn(MakeFont("Arial", -8), "\xC5", 10, 10), kWhite);
    EXPECT_EQ(ring.Box.Top, 10) << smoothing;
  }
  SetTextAntialiasing(true);
}

TEST(TextMetrics, WidthIsTheSumOfAdvancesWithoutKerning) {
  TFont font = MakeFont("Arial", -20);
  EXPECT_EQ(MeasureText(font, ""), 0);
  EXPECT_EQ(MeasureText(font, "AV"), MeasureText(font, "A") + MeasureText(font, "V"));
  EXPECT_EQ(MeasureText(font, "To"), MeasureText(font, "T") + MeasureText(font, "o"));
  EXPECT_EQ(MeasureText(font, "Hello"),
            2 * MeasureText(font, "l") + MeasureText(font, "H") + MeasureText(font, "e") + MeasureText(font, "o"));
  EXPECT_GT(MeasureText(MakeFont("Arial", -20, FontStyle(fsBold)), "Hello"), MeasureText(font, "Hello"));
}

// Bilevel text is placed by the advances of the font's own hinting, not by its design widths
// (those give 149 and 184).
TEST(TextMetrics, BilevelWidthsAreHintedAdvances) {
  struct Case {
    const char* text;
    int width;
  };
  for (Case c : {Case{"set to cbBottom and WallPaper", 147}, Case{"This is a TMurvane with CaptionType ", 181},
                 Case{"set to wpOnce", 72}})
    EXPECT_EQ(MeasureText(MakeFont("Arial", -11), c.text), c.width) << c.text;
}

// What the text measures is where drawing puts the pen after it: the next character drawn
// there makes the same picture as the whole text drawn at once, and an underline ends there.
TEST(TextMetrics, WidthIsTheSpanDrawingLaysOut) {
  const AnsiString texts[] = {"set to cbBottom and WallPaper", "Murvane Demo Application", "Bottom Title", "Right?",
                              "iiiWWW  1l!"};
  for (bool smoothing : {true, false}) {
    SetTextAntialiasing(smoothing);
    for (const TFont& font : {MakeFont("Arial", -11), MakeFont("Arial", -19), MakeFont("Arial", -13, FontStyle(fsBold)),
                              MakeFont("Arial", 20, FontStyle(fsItalic)), MakeFont("MS Sans Serif", -11)})
      for (const AnsiString& text : texts) {
        SCOPED_TRACE(text + " at " + IntToStr(font.Height()) + (smoothing ? " smoothing allowed" : " bilevel"));
        Surface whole = Drawn(font, text + "|", 2, 2, 400, 40);
        Surface parts = Drawn(font, text, 2, 2, 400, 40);
        DrawText(parts, 2 + MeasureText(font, text), 2, "|", font, kBlack);
        EXPECT_EQ(parts, whole);

        // The underline: where the underlined text differs from the plain one.
        TFont underlined = font;
        underlined.SetStyle(font.Style() | FontStyle(fsUnderline));
        Surface line = Drawn(underlined, text, 2, 2, 400, 40);
        Surface plain = Drawn(font, text, 2, 2, 400, 40);
        for (int y = 0; y < line.Height(); ++y)
          for (int x = 0; x < line.Width(); ++x)
            if (line.Pixel(x, y) == plain.Pixel(x, y)) line.SetPixel(x, y, kWhite);
        EXPECT_EQ(InkOf(line, kWhite).Box.Right, 2 + MeasureText(font, text));
      }
  }
  SetTextAntialiasing(true);
}

TEST(TextMetrics, ForbiddingSmoothingKeepsTheCell) {
  for (int height : {-11, -19, 20}) {
    TFont font = MakeFont("Arial", height, FontStyle(fsBold));
    TextMetrics smoothed = MeasureFont(font);
    SetTextAntialiasing(false);
    TextMetrics bilevel = MeasureFont(font);
    SetTextAntialiasing(true);
    EXPECT_EQ(bilevel.Ascent, smoothed.Ascent) << height;
    EXPECT_EQ(bilevel.Descent, smoothed.Descent) << height;
  }
}

// Past the largest size the engine renders, a font measures and draws as that size: nothing
// throws, and the ink that falls in the clip is drawn.
TEST(TextMetrics, HugeHeightsDrawAsTheLargestSize) {
  struct Case {
    int height;
    int limit;
  };
  for (Case c :
       {Case{-2500, -2000}, Case{2500, 2000}, Case{-100000, -2000}, Case{INT_MIN, -2000}, Case{INT_MAX, 2000}}) {
    TFont font = MakeFont("Arial", c.height);
    TFont limit = MakeFont("Arial", c.limit);
    EXPECT_EQ(MeasureFont(font).Height(), MeasureFont(limit).Height()) << c.height;
    EXPECT_EQ(MeasureText(font, "Hi"), MeasureText(limit, "Hi")) << c.height;
  }
  // The stem of an H at em 2000 covers a small surface placed over it.
  TFont font = MakeFont("Arial", -2500);
  Surface s(40, 40, kWhite);
  s.SetClip({10, 10, 30, 30});
  DrawText(s, -200, -1000, "H", font, kBlack);
  Ink ink = InkOf(s, kWhite);
  EXPECT_EQ(ink.Box, (TRect{10, 10, 30, 30}));
  EXPECT_EQ(ink.Count, 400);
}

// ---------------------------------------------------------------------------------------------
// Glyph placement

TEST_F(BilevelText, CapitalSitsOnTheBaselineInsideItsAdvance) {
  TFont font = MakeFont("Arial", -20);
  TextMetrics m = MeasureFont(font);
  Surface s = Drawn(font, "H", 7, 5);
  Ink ink = InkOf(s, kWhite);
  EXPECT_EQ(ink.Box.Bottom, 5 + m.Ascent) << Picture(s, kWhite, kBlack);
  EXPECT_GE(ink.Box.Left, 7);
  EXPECT_LE(ink.Box.Right, 7 + MeasureText(font, "H"));
  for (std::uint32_t p : s.Pixels()) ASSERT_TRUE(p == kWhite || p == kBlack) << Picture(s, kWhite, kBlack);
}

TEST_F(BilevelText, DescendersGoBelowTheBaseline) {
  TFont font = MakeFont("Arial", -20);
  TextMetrics m = MeasureFont(font);
  Ink ink = InkOf(Drawn(font, "g", 4, 4), kWhite);
  EXPECT_GT(ink.Box.Bottom, 4 + m.Ascent);
  EXPECT_LE(ink.Box.Bottom, 4 + m.Height());
}

TEST_F(BilevelText, PositionMovesTheInkAndNothingElse) {
  TFont font = MakeFont("Arial", -16);
  Surface a = Drawn(font, "Wag", 3, 2);
  Surface b = Drawn(font, "Wag", 3 + 11, 2 + 7);
  for (int y = 0; y + 7 < a.Height(); ++y)
    for (int x = 0; x + 11 < a.Width(); ++x)
      ASSERT_EQ(a.Pixel(x, y), b.Pixel(x + 11, y + 7)) << x << "," << y << Picture(b, kWhite, kBlack);
}

TEST_F(BilevelText, EachGlyphStartsAtThePenAfterThePreviousAdvance) {
  TFont font = MakeFont("Arial", -16);
  Surface expected = Drawn(font, "H", 4, 4);
  DrawText(expected, 4 + MeasureText(font, "H"), 4, "a", font, kBlack);
  EXPECT_EQ(Drawn(font, "Ha", 4, 4), expected);
}

TEST_F(BilevelText, BytesAreWindows1252) {
  TFont font = MakeFont("Arial", -20);
  // 0x80 is the euro sign, as wide as a digit in this face; 0x01 has no glyph.
  EXPECT_EQ(MeasureText(font, "\x80"), MeasureText(font, "0"));
  EXPECT_NE(Drawn(font, "\x80").Pixels(), Drawn(font, "\x01").Pixels());
  // 0xE9 is e with an acute accent: the e with ink above it.
  Ink e = InkOf(Drawn(font, "e"), kWhite);
  Ink eAcute = InkOf(Drawn(font, "\xE9"), kWhite);
  EXPECT_EQ(MeasureText(font, "\xE9"), MeasureText(font, "e"));
  EXPECT_EQ(eAcute.Box.Bottom, e.Box.Bottom);
  EXPECT_LT(eAcute.Box.Top, e.Box.Top - 2);
}

TEST_F(BilevelText, UnderlineAndStrikeOutSpanTheAdvances) {
  TFont plain = MakeFont("Arial", -20);
  TextMetrics m = MeasureFont(plain);
  const int x = 5, y = 3, baseline = y + m.Ascent;
  int width = MeasureText(plain, "   ");
  EXPECT_EQ(InkOf(Drawn(plain, "   ", x, y), kWhite).Count, 0);

  Ink under = InkOf(Drawn(MakeFont("Arial", -20, FontStyle(fsUnderline)), "   ", x, y), kWhite);
  EXPECT_EQ(under.Box.Left, x);
  EXPECT_EQ(under.Box.Right, x + width);
  EXPECT_GE(under.Box.Top, baseline);
  EXPECT_LE(under.Box.Bottom, y + m.Height());
  EXPECT_EQ(under.Count, width * under.Box.Height());

  Ink strike = InkOf(Drawn(MakeFont("Arial", -20, FontStyle(fsStrikeOut)), "   ", x, y), kWhite);
  EXPECT_EQ(strike.Box.Left, x);
  EXPECT_EQ(strike.Box.Right, x + width);
  EXPECT_LT(strike.Box.Bottom, baseline - 2);
  EXPECT_GT(strike.Box.Top, y + m.Ascent / 3);
  EXPECT_EQ(strike.Count, width * strike.Box.Height());
}

TEST_F(BilevelText, SynthesisedStylesThickenAndSlant) {
  if (FindFontFace(MakeFont("Noto Mono", -11)).Family != "Noto Mono") GTEST_SKIP() << "Noto Mono is not installed";
  Ink regular = InkOf(Drawn(MakeFont("Noto Mono", -24), "l"), kWhite);
  Ink bold = InkOf(Drawn(MakeFont("Noto Mono", -24, FontStyle(fsBold)), "l"), kWhite);
  EXPECT_GT(bold.Count, regular.Count * 5 / 4);

  // The upright stem of an l leans right when slanted: its top row starts right of its bottom.
  Surface slanted = Drawn(MakeFont("Noto Mono", -24, FontStyle(fsItalic)), "l");
  Ink ink = InkOf(slanted, kWhite);
  auto firstInk = [&](int y) {
    for (int x = 0; x < slanted.Width(); ++x)
      if (slanted.Pixel(x, y) == kBlack) return x;
    return -1;
  };
  EXPECT_GT(firstInk(ink.Box.Top), firstInk(ink.Box.Bottom - 1) + 1) << Picture(slanted, kWhite, kBlack);
}

// ---------------------------------------------------------------------------------------------
// Bilevel or smoothed

// Whether the text shows any pixel between the text colour and the ground.
bool DrawsSmoothed(const TFont& font) {
  Surface s = Drawn(font, "Wave gasp", 4, 4, 200, 40);
  for (std::uint32_t p : s.Pixels())
    if (p != kWhite && p != kBlack) return true;
  return false;
}

TEST(TextModes, TheFontsGaspTableDecidesUnlessSmoothingIsForbidden) {
  const TFontStyles bold = FontStyle(fsBold), italic = FontStyle(fsItalic);
  struct Case {
    int height;
    TFontStyles style;
    bool smoothed;
  };
  // Regular and italic Liberation Sans are smoothed from 18 pixels to the em up (and at 8
  // and below), bold and bold italic from 11 up.
  const Case cases[] = {{-11, 0, false},
                        {-13, 0, false},
                        {-13, italic, false},
                        {-17, 0, false},
                        {-18, 0, true},
                        {-19, 0, true},
                        {-20, italic, true},
                        {20, 0, true},
                        {-8, 0, true},
                        {-10, bold, false},
                        {-11, bold, true},
                        {-13, bold, true},
                        {-13, bold | italic, true},
                        {-19, bold | italic, true}};
  for (const Case& c : cases)
    EXPECT_EQ(DrawsSmoothed(MakeFont("Arial", c.height, c.style)), c.smoothed) << c.height << " style " << int(c.style);
  SetTextAntialiasing(false);
  for (const Case& c : cases)
    EXPECT_FALSE(DrawsSmoothed(MakeFont("Arial", c.height, c.style))) << c.height << " style " << int(c.style);
  SetTextAntialiasing(true);
}

// The ink strength of each of the 17 levels smoothed coverage is quantised to.
constexpr int kInkLevels[] = {0, 0, 15, 22, 30, 38, 47, 56, 66, 77, 88, 101, 115, 131, 151, 178, 255};

TEST(SmoothedText, BlackOnWhiteShowsOnlyTheInkLevels) {
  Surface s = Drawn(MakeFont("Arial", -19), "Murvane Demo Application", 2, 2, 260, 30);
  std::set<int> seen;
  for (std::uint32_t p : s.Pixels()) {
    const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    ASSERT_TRUE(r == g && g == b) << std::hex << p;
    ASSERT_NE(std::find(std::begin(kInkLevels), std::end(kInkLevels), 255 - r), std::end(kInkLevels)) << r;
    seen.insert(255 - r);
  }
  EXPECT_EQ(seen.size(), 16u);  // levels 0 and 1 both leave the ground
}

// Each channel becomes p + (t - p) * ink / 255, rounded, with one ink level per pixel, and
// only inside the cell.
TEST(SmoothedText, BlendsTheColourOverWhatIsThereByInkLevel) {
  TFont font = MakeFont("Arial", -19, FontStyle(fsBold));
  const std::uint32_t ground = 0x3C9A57, colour = 0xE0107F;
  auto mix = [&](int ink) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
      const int p = (ground >> shift) & 0xFF, t = (colour >> shift) & 0xFF;
      result |= static_cast<std::uint32_t>(std::lround(p + (t - p) * ink / 255.0)) << shift;
    }
    return result;
  };
  Surface s(200, 40, ground);
  DrawText(s, 3, 2, "Murvane Wave", font, colour);
  const TRect cell{3, 2, 3 + MeasureText(font, "Murvane Wave"), 2 + MeasureFont(font).Height()};
  std::set<int> seen;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      const std::uint32_t p = s.Pixel(x, y);
      if (p == ground) continue;
      ASSERT_TRUE(cell.Contains(x, y)) << x << "," << y;
      const int* level =
          std::find_if(std::begin(kInkLevels), std::end(kInkLevels), [&](int ink) { return mix(ink) == p; });
      ASSERT_NE(level, std::end(kInkLevels)) << x << "," << y << " " << std::hex << p;
      seen.insert(*level);
    }
  EXPECT_GT(seen.size(), 10u);
}

TEST(AntialiasedText, ChangesNothingOutsideTheClip) {
  TFont font = MakeFont("Arial", -20);
  Surface whole = Drawn(font, "Wave", 4, 4, 80, 40);
  Surface clipped(80, 40, kWhite);
  const TRect clip{20, 10, 40, 18};
  clipped.SetClip(clip);
  DrawText(clipped, 4, 4, "Wave", font, kBlack);
  for (int y = 0; y < whole.Height(); ++y)
    for (int x = 0; x < whole.Width(); ++x)
      ASSERT_EQ(clipped.Pixel(x, y), clip.Contains(x, y) ? whole.Pixel(x, y) : kWhite) << x << "," << y;
}

TEST(AntialiasedText, DroppedGlyphsRenderTheSameAgain) {
  TFont font = MakeFont("Arial", -15, FontStyle(fsBold));
  Surface before = Drawn(font, "Glyph cache");
  DropGlyphCache();
  EXPECT_EQ(Drawn(font, "Glyph cache"), before);
  // The question mark, measured last before and first after, is never drawn: its advance is
  // taken afresh all the same.
  const int width = MeasureText(font, "?");
  EXPECT_GT(width, 0);
  DropGlyphCache();
  EXPECT_EQ(MeasureText(font, "?"), width);
}

// ---------------------------------------------------------------------------------------------
// What is rendered, and what is kept

// Every character of Windows-1252 that has a glyph, from '!' on.
AnsiString PrintableCharacters() {
  AnsiString text;
  for (int c = 33; c < 256; ++c) text += static_cast<char>(c);
  return text;
}

// Measuring renders nothing; drawing renders only the glyphs that may reach the clip, across
// and along: at the largest size a long text over a small clip renders what the clip shows.
TEST(GlyphRendering, OnlyWhatReachesTheClipIsRendered) {
  const TFont font = MakeFont("Arial", -2000);
  const AnsiString text = PrintableCharacters();
  DropGlyphCache();
  EXPECT_GT(MeasureText(font, text), 100000);
  EXPECT_EQ(GlyphCacheBytes(), 0u);

  // The H alone, and the H as the first of the long text, over the stem of the H.
  Surface alone(40, 40, kWhite), first(40, 40, kWhite);
  DrawText(alone, -200, -1000, "H", font, kBlack);
  const std::size_t oneGlyph = GlyphCacheBytes();
  EXPECT_GT(oneGlyph, 0u);
  DropGlyphCache();
  DrawText(first, -200, -1000, "H" + text, font, kBlack);
  EXPECT_EQ(first, alone);
  EXPECT_EQ(GlyphCacheBytes(), oneGlyph);

  // Rows below the baseline that only descenders reach: of "HxgH" only the g is rendered.
  const TFont small = MakeFont("Arial", -40);
  const TextMetrics m = MeasureFont(small);
  DropGlyphCache();
  Surface descenders(200, 60, kWhite);
  descenders.SetClip({0, m.Ascent + 4, 200, m.Height()});
  DrawText(descenders, 0, 0, "g", small, kBlack);
  const std::size_t g = GlyphCacheBytes();
  EXPECT_GT(InkOf(descenders, kWhite).Count, 0);
  DropGlyphCache();
  DrawText(descenders, 0, 0, "HxgH", small, kBlack);
  EXPECT_EQ(GlyphCacheBytes(), g);
}

// Leaving the glyphs outside the clip unrendered loses no ink inside it: a text drawn through
// narrow windows, across and along, shows there exactly what the whole text shows. Slanted and
// thickened glyphs reach past their advances.
TEST(GlyphRendering, ClippedTextShowsInTheClipWhatTheWholeTextShows) {
  const AnsiString text = "Wavy fjord |/ \xC5gj \xBE%";
  std::vector<TFont> fonts = {MakeFont("Arial", -37), MakeFont("Arial", -37, FontStyle(fsBold) | FontStyle(fsItalic)),
                              MakeFont("Times New Roman", -30, FontStyle(fsItalic)), MakeFont("Arial", -9)};
  if (FindFontFace(MakeFont("Noto Mono", -11)).Family == "Noto Mono")
    fonts.push_back(MakeFont("Noto Mono", -33, FontStyle(fsBold) | FontStyle(fsItalic)));
  for (bool smoothing : {true, false}) {
    SetTextAntialiasing(smoothing);
    for (const TFont& font : fonts) {
      SCOPED_TRACE(font.Name() + " " + IntToStr(font.Height()) + (smoothing ? " smoothing allowed" : " bilevel"));
      const Surface whole = Drawn(font, text, 3, 2, 640, 60);
      auto through = [&](const TRect& clip) {
        Surface s(whole.Width(), whole.Height(), kWhite);
        s.SetClip(clip);
        DropGlyphCache();
        DrawText(s, 3, 2, text, font, kBlack);
        Surface expected(whole.Width(), whole.Height(), kWhite);
        for (int y = clip.Top; y < clip.Bottom; ++y)
          for (int x = clip.Left; x < clip.Right; ++x) expected.SetPixel(x, y, whole.Pixel(x, y));
        ASSERT_EQ(s, expected) << clip.Left << "," << clip.Top << " " << clip.Right << "," << clip.Bottom
                               << Picture(s, kWhite, kBlack);
      };
      for (int x = 0; x < whole.Width(); x += 2) through({x, 0, x + 1, whole.Height()});
      for (int y = 0; y < whole.Height(); ++y) through({0, y, whole.Width(), y + 1});
    }
  }
  SetTextAntialiasing(true);
}

// Large glyphs fill the cache past its budget; it lets the least recently used go, and those
// render again as they were. A budget of 1 MB holds a few glyphs of 300 pixels, as 64 MB a
// few of 2000.
TEST(GlyphRendering, TheCacheKeepsToItsBudgetAndWhatItLetsGoRendersTheSameAgain) {
  struct SmallBudget {
    const std::size_t saved = GlyphCacheBudget();
    SmallBudget() { SetGlyphCacheBudget(1u << 20); }
    ~SmallBudget() { SetGlyphCacheBudget(saved); }
  } budget;
  const TFont font = MakeFont("Arial", -300);
  const int cell = MeasureFont(font).Height();
  AnsiString letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += {c, static_cast<char>(c - 'A' + 'a')};
  // Each glyph drawn on its own, its middle over a narrow surface as tall as the cell.
  auto draw = [&](char c) {
    Surface s(8, cell, kWhite);
    DrawText(s, 4 - MeasureText(font, AnsiString(1, c)) / 2, 0, AnsiString(1, c), font, kBlack);
    return s;
  };
  DropGlyphCache();
  std::vector<Surface> first;
  for (char c : letters) {
    first.push_back(draw(c));
    ASSERT_GT(InkOf(first.back(), kWhite).Count, 0) << c;
    ASSERT_LE(GlyphCacheBytes(), GlyphCacheBudget()) << c;
  }
  EXPECT_GT(GlyphCacheBytes(), GlyphCacheBudget() / 2);
  // The last glyph drawn is still held: drawing it again renders nothing. The first one went.
  std::size_t held = GlyphCacheBytes();
  draw(letters.back());
  EXPECT_EQ(GlyphCacheBytes(), held);
  for (std::size_t i = 0; i < letters.size(); ++i) {
    held = GlyphCacheBytes();
    EXPECT_EQ(draw(letters[i]), first[i]) << letters[i];
    if (i == 0) {
      EXPECT_NE(GlyphCacheBytes(), held) << "the first glyph was not let go";
    }
    ASSERT_LE(GlyphCacheBytes(), GlyphCacheBudget()) << letters[i];
  }
  // A smaller budget lets the least recently used go at once.
  SetGlyphCacheBudget(GlyphCacheBudget() / 4);
  EXPECT_LE(GlyphCacheBytes(), GlyphCacheBudget());
  EXPECT_GT(GlyphCacheBytes(), 0u);
}

// A glyph of n runs.
Glyph GlyphOfRuns(int n) {
  Glyph glyph;
  glyph.Runs.resize(n);
  glyph.Runs.shrink_to_fit();
  return glyph;
}

TEST(GlyphCacheOrder, TheLeastRecentlyUsedGoFirstAndTheirSlotsAreCleared) {
  const std::size_t unit = [] {
    GlyphCache probe(SIZE_MAX);
    GlyphCache::Slot slot = nullptr;
    probe.Keep(slot, GlyphOfRuns(10));
    return probe.Bytes();
  }();
  GlyphCache cache(3 * unit);
  std::array<GlyphCache::Slot, 6> slots{};
  auto held = [&] {
    std::string which;
    for (std::size_t i = 0; i < slots.size(); ++i)
      if (slots[i]) which += static_cast<char>('0' + i);
    return which;
  };
  for (int i : {0, 1, 2}) cache.Keep(slots[i], GlyphOfRuns(10));
  EXPECT_EQ(held(), "012");
  EXPECT_EQ(cache.Bytes(), 3 * unit);

  struct Step {
    char what;  // 'k' keeps a glyph of ten runs for the slot, 'f' finds it, 'b' keeps one too big
    int slot;
    const char* held;
  };
  const Step steps[] = {
      {'k', 3, "123"},  // the oldest goes
      {'f', 1, "123"},  // found: now the newest
      {'k', 4, "134"},  // so 2 goes, not 1
      {'k', 1, "134"},  // kept again for a held slot: replaced, not held twice
      {'k', 5, "145"},  // 3 was the least recently used
      {'b', 0, "0"},    // one larger than the budget stays alone until the next
      {'k', 2, "2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(1, step.what) + std::to_string(step.slot));
    if (step.what == 'f')
      EXPECT_NE(cache.Find(slots[step.slot]), nullptr);
    else
      EXPECT_EQ(cache.Keep(slots[step.slot], GlyphOfRuns(step.what == 'b' ? 1000 : 10)).Runs.size(),
                step.what == 'b' ? 1000u : 10u);
    EXPECT_EQ(held(), step.held);
    if (step.what != 'b') {
      EXPECT_LE(cache.Bytes(), cache.Budget());
    }
  }
  EXPECT_EQ(cache.Bytes(), unit);
  EXPECT_EQ(cache.Find(slots[0]), nullptr);
  cache.Clear();
  EXPECT_EQ(held(), "");
  EXPECT_EQ(cache.Bytes(), 0u);
}

}  // namespace
