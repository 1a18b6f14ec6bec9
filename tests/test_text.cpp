// Fonts, pens and brushes; face lookup, text metrics and glyph placement. Glyph shapes belong
// to the fonts, so text is tested by shape: where the ink lies against the cell and the pen.

#include <gtest/gtest.h>

#include <cmath>

#include "Font.h"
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
  struct Case { int height; int size; };
  // Halves round away from zero; a positive (cell) height gives a negative size.
  for (Case c : {Case{-11, 8}, Case{-12, 9}, Case{-13, 10}, Case{-14, 11}, Case{-15, 11},
                 Case{-16, 12}, Case{-20, 15}, Case{20, -15}, Case{14, -11}}) {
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
  font.SetSize(font.Size());
  EXPECT_EQ(changes, 0);

  font.SetName("Arial");
  font.SetHeight(-20);
  font.SetStyle(FontStyle(fsBold));
  font.SetColor(clRed);
  font.SetCharset(ANSI_CHARSET);
  font.SetPitch(fpFixed);
  font.SetSize(12);
  EXPECT_EQ(changes, 7);
}

TEST(FontAttributes, AssignCopiesEveryAttributeAndNotifiesOnce) {
  TFont source;
  source.SetName("Courier New");
  source.SetHeight(17);
  source.SetStyle(FontStyle(fsItalic) | FontStyle(fsStrikeOut));
  source.SetColor(clBtnShadow);
  source.SetCharset(ANSI_CHARSET);
  source.SetPitch(fpFixed);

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
  struct Case { TFontStyles style; const char* file; };
  for (Case c : {Case{0, "LiberationSans-Regular.ttf"},
                 Case{FontStyle(fsBold), "LiberationSans-Bold.ttf"},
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

TEST(TextMetrics, PositiveHeightIsTheCellHeight) {
  for (int height : {8, 11, 13, 16, 20, 24, 40, 100}) {
    TextMetrics m = MeasureFont(MakeFont("Arial", height));
    EXPECT_EQ(m.Height(), height);
    EXPECT_GT(m.Ascent, m.Descent) << height;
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

TEST_F(BilevelText, EveryGlyphOfAFaceLiesInItsCell) {
  for (const TFont& font : {MakeFont("Arial", -20), MakeFont("Arial", 20), MakeFont("Arial", -13, FontStyle(fsBold)),
                            MakeFont("MS Sans Serif", -11), MakeFont("Times New Roman", -24, FontStyle(fsItalic))}) {
    TextMetrics m = MeasureFont(font);
    const AnsiString text = "\xC5gjpqy|()[]\xC9";
    Surface s = Drawn(font, text, 10, 10, 160, 60);
    Ink ink = InkOf(s, kWhite);
    EXPECT_GE(ink.Box.Top, 10) << font.Name() << " " << font.Height() << Picture(s, kWhite, kBlack);
    EXPECT_LE(ink.Box.Bottom, 10 + m.Height()) << font.Name() << " " << font.Height() << Picture(s, kWhite, kBlack);
  }
}

TEST(TextMetrics, WidthIsTheSumOfAdvancesWithoutKerning) {
  TFont font = MakeFont("Arial", -20);
  EXPECT_EQ(MeasureText(font, ""), 0);
  EXPECT_EQ(MeasureText(font, "AV"), MeasureText(font, "A") + MeasureText(font, "V"));
  EXPECT_EQ(MeasureText(font, "To"), MeasureText(font, "T") + MeasureText(font, "o"));
  EXPECT_EQ(MeasureText(font, "Hello"), 2 * MeasureText(font, "l") + MeasureText(font, "H") +
                                          MeasureText(font, "e") + MeasureText(font, "o"));
  EXPECT_GT(MeasureText(MakeFont("Arial", -20, FontStyle(fsBold)), "Hello"), MeasureText(font, "Hello"));
}

TEST(TextMetrics, AntialiasingChangesNoMetric) {
  TFont font = MakeFont("Arial", -13);
  int width = MeasureText(font, "Murvane panel");
  int height = MeasureFont(font).Height();
  SetTextAntialiasing(false);
  EXPECT_EQ(MeasureText(font, "Murvane panel"), width);
  EXPECT_EQ(MeasureFont(font).Height(), height);
  SetTextAntialiasing(true);
}

TEST(TextMetrics, HeightOutOfRangeIsRefused) {
  for (int height : {-2001, 2001, -100000}) {
    TFont font = MakeFont("Arial", height);
    Surface s(4, 4, kWhite);
    EXPECT_THROW(MeasureFont(font), EInvalidOperation) << height;
    EXPECT_THROW(DrawText(s, 0, 0, "x", font, kBlack), EInvalidOperation) << height;
    EXPECT_EQ(InkOf(s, kWhite).Count, 0);
  }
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

TEST(AntialiasedText, BlendsTheColourOverWhatIsThereInsideTheCell) {
  TFont font = MakeFont("Arial", -13);
  const std::uint32_t blue = 0x0000FF, red = 0xFF0000;
  Surface s(80, 30, blue);
  DrawText(s, 3, 2, "Murvane", font, red);
  int partial = 0;
  TRect cell{3, 2, 3 + MeasureText(font, "Murvane"), 2 + MeasureFont(font).Height()};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) {
      std::uint32_t p = s.Pixel(x, y);
      if (p == blue) continue;
      ASSERT_TRUE(cell.Contains(x, y)) << x << "," << y;
      // A mix of the two colours only: no green, red and blue adding up to full.
      unsigned r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
      ASSERT_EQ(g, 0u);
      ASSERT_NEAR(static_cast<int>(r + b), 255, 1);
      if (p != red) ++partial;
    }
  EXPECT_GT(partial, 10);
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
}

}  // namespace
