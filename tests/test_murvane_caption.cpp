/*
 * Tests how TMurvane places and paints its caption by rendering panels with text antialiasing off,
 * then comparing pixels with a glyph mask drawn separately in the same font. TExtentPanel exposes
 * the protected caption extent, the layout constants and PlaceCaption to the tests. Caption::Panel
 * builds a panel on a one-colour ground with distinct FG and BG colours. ExpectLettering requires
 * each glyph pixel to be the main or offset colour and every other pixel to be ground or a divider
 * line colour. Expected positions come from the frame inset d, the measured text width, the cell
 * height and those constants.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "Text.h"

namespace {

// Differs from kFG and kBG, so ExpectLettering can tell ground pixels from lettering pixels.
constexpr std::uint32_t kGround = 0x404040;  // the picture under the caption
constexpr TColor kFG = RGB(255, 0, 0), kBG = RGB(0, 0, 255);

class TExtentPanel : public TMurvane {
 public:
  using TMurvane::TMurvane;
  // Reads the extent the last paint left behind; the tests read it only after Render, or, in the
  // none case, to check that a later paint leaves it unchanged.
  int Extent() const { return FCaptionExtent; }
  // Lays out the caption without painting it: the canvas is bound to a scratch surface of the
  // panel's size, and the panel font is assigned to the canvas first, so PlaceCaption measures
  // with the same font a paint uses.
  CaptionPlacement Place() {
    Surface s(Width(), Height());
    CanvasBinding binding(*Canvas(), s, {0, 0}, s.Bounds(), TCanvas::FillTiming::Immediate);
    Canvas()->Font()->Assign(Font());
    return PlaceCaption();
  }
  using TMurvane::CaptionPlacement;
  using TMurvane::kBottomDividerGap;
  using TMurvane::kCaptionMargin;
  using TMurvane::kColumnMinWidth;
  using TMurvane::kColumnPadding;
  using TMurvane::kSideDividerGap;
  using TMurvane::kTopDividerGap;
};

// The positions the painters work from, as the panel names them for its descendants.
constexpr int kCaptionMargin = TExtentPanel::kCaptionMargin;
constexpr int kColumnMinWidth = TExtentPanel::kColumnMinWidth;
constexpr int kColumnPadding = TExtentPanel::kColumnPadding;
constexpr int kSideDividerGap = TExtentPanel::kSideDividerGap;
constexpr int kBottomDividerGap = TExtentPanel::kBottomDividerGap;
constexpr int kTopDividerGap = TExtentPanel::kTopDividerGap;

struct Caption : ::testing::Test {
  // Without antialiasing, every glyph pixel is exactly the main or offset colour; TearDown turns
  // antialiasing back on for the tests that follow.
  void SetUp() override { SetTextAntialiasing(false); }
  void TearDown() override { SetTextAntialiasing(true); }

  // A panel on a dark one-colour picture, so the divider's lines in Color show.
  static std::unique_ptr<TExtentPanel> Panel(int width, int height, const AnsiString& caption) {
    auto p = std::make_unique<TExtentPanel>(nullptr);
    p->SetBounds(0, 0, width, height);
    p->Font()->SetName("Arial");
    p->Font()->SetHeight(-13);
    // The font colour is neither kFG nor kBG, and ExpectLettering accepts only those two colours,
    // so lettering drawn in the font colour would fail the check.
    p->Font()->SetColor(clLime);
    // A 1 x 1 picture of kGround, used as the wallpaper, makes the panel's interior one colour.
    FillPicture(*p->Bitmap(), 1, 1, [](int, int) { return kGround; });
    p->SetWallPaper(wpWallPaper);
    p->SetFGColor(kFG);
    p->SetBGColor(kBG);
    p->SetCaption(caption);
    return p;
  }
};

// Which pixels of a text are glyph pixels, relative to the top-left corner of its first cell.
struct Glyphs {
  // Room around the measured cell for glyph parts that overhang it, such as a raised or lowered
  // offset or a slanted stroke.
  static constexpr int kMargin = 8;
  Surface mask;
  Glyphs(const TFont& font, const AnsiString& text)
      : mask(MeasureText(font, text) + 2 * kMargin, MeasureFont(font).Height() + 2 * kMargin, 0) {
    // Drawing at (kMargin, kMargin) makes mask point (kMargin, kMargin) the text cell's top-left
    // corner.
    DrawText(mask, kMargin, kMargin, text, font, 0xFFFFFF);
  }
  // Takes coordinates relative to the cell, so negative values down to -kMargin still land in the
  // mask; anything outside the mask counts as no glyph.
  bool At(int x, int y) const {
    x += kMargin;
    y += kMargin;
    return x >= 0 && y >= 0 && x < mask.Width() && y < mask.Height() && mask.Pixel(x, y) != 0;
  }
};

// The lettering of one text at (x, y): the main pass on top of the offset pass (if any), the
// ground elsewhere, checked over the whole area the text can touch — or, for a character of a
// column, over its own cell's rows, since its neighbours' cells start right below it.
void ExpectLettering(const Surface& s, const TFont& font, const AnsiString& text, int x, int y, TCaptionType type,
                     const std::string& where, bool ownRowsOnly = false) {
  Glyphs g(font, text);
  // Raised lettering is drawn in BG over an FG offset, lowered in FG over a BG offset, and normal
  // lettering in FG with no offset.
  const std::uint32_t main = Px(type == ctRaised ? kBG : kFG);
  const std::uint32_t offset = Px(type == ctLowered ? kBG : kFG);
  int glyphPixels = 0;
  // A column character is checked only over its own cell height, because the next character's cell
  // begins right below it.
  const int firstRow = ownRowsOnly ? 0 : -Glyphs::kMargin;
  const int endRow = ownRowsOnly ? MeasureFont(font).Height() : g.mask.Height() - Glyphs::kMargin;
  for (int gy = firstRow; gy < endRow; ++gy)
    for (int gx = -Glyphs::kMargin; gx < g.mask.Width() - Glyphs::kMargin; ++gx) {
      const int px = x + gx, py = y + gy;
      // Skips the outermost pixel on every side, where the one-pixel default frame is painted over
      // any lettering.
      if (px < 1 || py < 1 || px >= s.Width() - 1 || py >= s.Height() - 1) continue;
      const std::uint32_t got = s.Pixel(px, py);
      // The offset pass is shifted one pixel right and down, so a mask pixel at (gx-1, gy-1)
      // colours (gx, gy); where both passes cover a pixel, the main pass is on top.
      if (g.At(gx, gy) || (type != ctNormal && g.At(gx - 1, gy - 1))) {
        ASSERT_EQ(got, g.At(gx, gy) ? main : offset) << where << " at " << px << "," << py;
        ++glyphPixels;
      } else {
        // Around the glyphs: the ground, or a divider line drawn after the lettering.
        bool line = got == Px(clBtnShadow) || got == Px(clBtnHighlight) || got == Px(clBtnFace);
        ASSERT_TRUE(got == kGround || line) << where << " stray pixel at " << px << "," << py;
      }
    }
  EXPECT_GT(glyphPixels, 0) << where << ": no lettering drawn";
}

int CellHeight(const TFont& font) { return MeasureFont(font).Height(); }

}  // namespace

// Every combination of top or bottom border, three alignments and three caption types is checked.
// With W 161 and inset 1, R is 159, so centred text starts at 79 - w/2; bottom text sits at B - h
// - margin, with B 83.
TEST_F(Caption, OneLineOnTheTopAndBottomBordersIsPlacedByAlignment) {
  const int W = 161, H = 85, d = 1, R = W - 1 - d, B = H - 1 - d;
  for (TCaptionBorder border : {cbTop, cbBottom})
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter})
      for (TCaptionType type : {ctNormal, ctRaised, ctLowered}) {
        auto p = Panel(W, H, "Bottom Title");
        p->SetCaptionBorder(border);
        p->SetAlignment(alignment);
        p->SetCaptionType(type);
        const int w = MeasureText(*p->Font(), "Bottom Title"), h = CellHeight(*p->Font());
        const int x = alignment == taLeftJustify    ? d + kCaptionMargin
                      : alignment == taRightJustify ? R - w - kCaptionMargin
                                                    : R / 2 - w / 2;
        const int y = border == cbTop ? d + kCaptionMargin : B - h - kCaptionMargin;
        Surface s = Render(*p);
        ExpectLettering(s, *p->Font(), "Bottom Title", x, y, type,
                        "border " + std::to_string(border) + " alignment " + std::to_string(alignment) + " type " +
                            std::to_string(type));
        // After a paint, the canvas font colour reads clWindowText, not the panel font's clLime.
        EXPECT_EQ(p->Canvas()->Font()->Color(), clWindowText);
      }
}

TEST_F(Caption, ACaptionWiderThanThePanelStartsLeftOfItAndIsClipped) {
  auto p = Panel(40, 40, "A caption far wider than the panel");
  p->SetAlignment(taRightJustify);
  const int w = MeasureText(*p->Font(), p->Caption());
  Surface s = Render(*p);
  // For a 40-wide panel with inset 1, R is 38, so the right-justified start 38 - w - 2 is
  // negative. The text begins left of the panel, and ExpectLettering checks only the pixels that
  // fall inside it.
  ASSERT_LT(38 - w - 2, 0);
  ExpectLettering(s, *p->Font(), p->Caption(), 38 - w - 2, 3, ctNormal, "wide caption");
}

TEST_F(Caption, AColumnOfSingleCharactersRunsDownTheLeftAndRightBorders) {
  const int W = 169, H = 217, d = 1, R = W - 1 - d, B = H - 1 - d;
  // Four characters, so the stack is four cells tall.
  const AnsiString text = "R i?";  // the blank takes a full line with nothing on it
  for (TCaptionBorder border : {cbLeft, cbRight})
    for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter}) {
      auto p = Panel(W, H, text);
      p->SetCaptionBorder(border);
      p->SetAlignment(alignment);
      p->SetCaptionType(ctRaised);
      const int h = CellHeight(*p->Font());
      // The column width is the widest single character, but at least kColumnMinWidth, plus
      // kColumnPadding. Each character is centred in it.
      int colW = kColumnMinWidth;
      for (char c : text) colW = std::max(colW, MeasureText(*p->Font(), AnsiString(1, c)));
      colW += kColumnPadding;
      const int stack = h * static_cast<int>(text.size());
      // Left-justify starts the column at the inset row d, with no margin. Right-justify ends it a
      // margin above B, which is 215 here. Centre starts it at B/2 - stack/2.
      int y = alignment == taLeftJustify    ? d
              : alignment == taRightJustify ? B - stack - kCaptionMargin
                                            : B / 2 - stack / 2;
      Surface s = Render(*p);
      const std::string where = "border " + std::to_string(border) + " alignment " + std::to_string(alignment);
      for (char c : text) {
        const int w = MeasureText(*p->Font(), AnsiString(1, c));
        const int x = border == cbLeft ? d + colW / 2 - w / 2 : R - colW + colW / 2 - w / 2;
        // The blank still advances y by a cell but draws nothing, so it is not checked.
        if (c != ' ') ExpectLettering(s, *p->Font(), AnsiString(1, c), x, y, ctRaised, where + " char " + c, true);
        y += h;
      }
      // The extent is the column's inner edge plus the side gap: measured from the left inset on
      // cbLeft, and from the right edge inward on cbRight.
      EXPECT_EQ(p->Extent(), border == cbLeft ? d + colW + kSideDividerGap : W - d - colW - kSideDividerGap) << where;
    }
}

// Ten cells stand taller than the 50-high panel. The right and centre formulas of the previous
// test would give negative start rows here. The expected rows show the column starting at row 0
// for those alignments and at the inset 1 for left-justify.
TEST_F(Caption, AColumnTallerThanThePanelStartsAtRowZeroOrAtTheInset) {
  const AnsiString text = "ABCDEFGHIJ";
  for (TAlignment alignment : {taRightJustify, taCenter, taLeftJustify}) {
    auto p = Panel(60, 50, text);
    p->SetCaptionBorder(cbLeft);
    p->SetAlignment(alignment);
    const int w = MeasureText(*p->Font(), "A");
    // Written as literals here; the rest of the calculation follows the column-width rule of the
    // previous test.
    int widest = 5;
    for (char c : text) widest = std::max(widest, MeasureText(*p->Font(), AnsiString(1, c)));
    const int colW = widest + 10;
    Surface s = Render(*p);
    ExpectLettering(s, *p->Font(), "A", 1 + colW / 2 - w / 2, alignment == taLeftJustify ? 1 : 0, ctNormal,
                    "alignment " + std::to_string(alignment), true);
  }
}

// Covers every border, bevel widths 0 to 2 and border widths 0 or 3, with a raised inner bevel
// under the default raised outer one.
TEST_F(Caption, TheDividerLinesLieWhereTheBandEnds) {
  const int W = 120, H = 110;
  for (TCaptionBorder border : {cbTop, cbBottom, cbLeft, cbRight})
    for (int n : {0, 1, 2})
      for (int m : {0, 3}) {
        auto p = Panel(W, H, "Ab");
        p->SetCaptionBorder(border);
        p->SetBevelInner(bvRaised);
        p->SetBevelWidth(n);
        p->SetBorderWidth(m);
        // The inset d is the outer bevel width n, plus the inner bevel width n, plus the border m.
        // The divider is as thick as that frame. For n 1 and m 3, both are 5.
        const int d = m + 2 * n, frame = 2 * n + m, h = CellHeight(*p->Font());
        int colW = kColumnMinWidth;
        for (char c : AnsiString("Ab")) colW = std::max(colW, MeasureText(*p->Font(), AnsiString(1, c)));
        colW += kColumnPadding;
        // On cbBottom, the extent also sits 2n above the bottom band's edge, so the whole divider
        // fits between the lettering and the bottom band.
        const int e = border == cbTop      ? d + h + kTopDividerGap
                      : border == cbBottom ? (H - 1 - d) - h - kBottomDividerGap - 2 * n
                      : border == cbLeft   ? d + colW + kSideDividerGap
                                           : W - d - colW - kSideDividerGap;
        Surface s = Render(*p);
        EXPECT_EQ(p->Extent(), e);
        // What a descendant is given: the same extent, and the band up to the divider.
        const TExtentPanel::CaptionPlacement place = p->Place();
        EXPECT_EQ(place.Extent, e);
        const int R = W - 1 - d, B = H - 1 - d;
        // On cbBottom, the band starts just past the divider, at e + frame. On cbRight, it starts
        // one column past e, because the divider there runs leftward from e.
        EXPECT_EQ(place.Band, border == cbTop      ? Rect(d, d, R + 1, e)
                              : border == cbBottom ? Rect(d, e + frame, R + 1, B + 1)
                              : border == cbLeft   ? Rect(d, d, e, B + 1)
                                                   : Rect(e + 1, d, R + 1, B + 1));
        // The divider copies the frame in cross-section: n shadow lines, m face lines, then n
        // highlight lines. On cbRight it runs leftward, so the first lines are highlight. For n 1
        // and m 3 on cbTop, there is shadow at e, face at e+1 to e+3, and highlight at e+4.
        std::vector<std::uint32_t> lines;
        const bool rightward = border != cbRight;
        for (int i = 0; i < n; ++i) lines.push_back(Px(rightward ? clBtnShadow : clBtnHighlight));
        for (int i = 0; i < m; ++i) lines.push_back(Px(clBtnFace));
        for (int i = 0; i < n; ++i) lines.push_back(Px(rightward ? clBtnHighlight : clBtnShadow));
        const std::string where =
            "border " + std::to_string(border) + " n " + std::to_string(n) + " m " + std::to_string(m);
        const bool horizontal = border == cbTop || border == cbBottom;
        for (std::size_t i = 0; i < lines.size(); ++i) {
          const int at = border == cbRight ? e - static_cast<int>(i) : e + static_cast<int>(i);
          // The line runs edge to edge under the frame; test its visible part, off the lettering.
          for (int t = frame; t < (horizontal ? W : H) - frame; ++t) {
            const int x = horizontal ? t : at, y = horizontal ? at : t;
            std::uint32_t got = s.Pixel(x, y);
            // Lettering is painted before the divider, yet glyph pixels in kFG can appear on a
            // line row; those are skipped.
            if (got == Px(kFG)) continue;  // a glyph of the lettering drawn before
            ASSERT_EQ(got, lines[i]) << where << " line " << i << " at " << x << "," << y;
          }
        }
        // Beyond the divider lies the ground again.
        const int next = border == cbRight ? e - static_cast<int>(lines.size()) : e + static_cast<int>(lines.size());
        // Beyond the bottom divider lies the caption band with its lettering, so the ground is
        // checked only on the other borders. It is not checked at all when n and m are 0 and there
        // is no divider.
        if (!lines.empty() && border != cbBottom) {
          EXPECT_EQ(horizontal ? s.Pixel(W / 2, next) : s.Pixel(next, H / 2), kGround) << where;
        }
      }
}

// A panel with its border set to cbNone paints the same as one with no caption, even with a raised
// type set, and keeps the extent its earlier captioned paint computed.
TEST_F(Caption, NoneAndEmptyDrawNothingAndLeaveTheExtent) {
  auto p = Panel(60, 40, "Abc");
  Render(*p);
  const int extent = p->Extent();
  auto reference = Panel(60, 40, "");
  Surface plain = Render(*reference);
  p->SetCaptionBorder(cbNone);
  p->SetCaptionType(ctRaised);
  EXPECT_TRUE(SamePixels(Render(*p), plain, "caption-none"));
  EXPECT_EQ(p->Extent(), extent);
  for (TExtentPanel* none : {p.get(), reference.get()}) {
    // Both kinds of panel without a caption yield no texts, an empty band, and the extent they
    // already hold.
    const TExtentPanel::CaptionPlacement place = none->Place();
    EXPECT_TRUE(place.Texts.empty());
    EXPECT_TRUE(place.Band.IsEmpty());
    EXPECT_EQ(place.Extent, none->Extent());
  }
}

// A font far beyond the largest size text is drawn at paints as that size: no exception, and
// the part of the letter that falls in the panel is there.
TEST_F(Caption, AHugeFontPaintsWhatLiesInThePanel) {
  // Left-justified on the default top border, so the letter starts at the inset plus the margin;
  // the test uses the literal 3 for that point.
  auto p = Panel(420, 600, "H");
  p->Font()->SetHeight(-2500);
  p->SetAlignment(taLeftJustify);
  // A placeholder surface, so the rendered result can be assigned inside ASSERT_NO_THROW.
  Surface s(1, 1);
  ASSERT_NO_THROW(s = Render(*p));
  ExpectLettering(s, *p->Font(), "H", 3, 3, ctNormal, "huge font");
}
