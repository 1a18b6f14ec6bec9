#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "PanelTestSupport.h"

namespace {

struct Ring {
  int D;
  TColor TopLeft, BottomRight;
};

// Every pixel of the outline at distance d: left column and top row in topLeft (the
// top-left and bottom-left corners included), right column and bottom row in bottomRight.
void ExpectRing(const Surface& s, const Ring& ring, const std::string& where) {
  const int d = ring.D, right = s.Width() - 1 - d, bottom = s.Height() - 1 - d;
  const std::uint32_t light = Px(ring.TopLeft), dark = Px(ring.BottomRight);
  for (int y = d; y <= bottom; ++y) {
    EXPECT_EQ(s.Pixel(d, y), light) << where << ": left side of ring " << d << " at y " << y;
    EXPECT_EQ(s.Pixel(right, y), dark) << where << ": right side of ring " << d << " at y " << y;
  }
  for (int x = d + 1; x < right; ++x) {
    EXPECT_EQ(s.Pixel(x, d), light) << where << ": top side of ring " << d << " at x " << x;
    EXPECT_EQ(s.Pixel(x, bottom), dark) << where << ": bottom side of ring " << d << " at x " << x;
  }
}

struct FrameCase {
  const char* name;
  TPanelBevel outer, inner;
  int bevelWidth, borderWidth;
  std::vector<Ring> rings;
  int inset;  // where the interior begins
};

}  // namespace

TEST(PanelFrame, RingsLieWhereTheFrameTableSays) {
  const TColor H = clBtnHighlight, S = clBtnShadow, F = clBtnFace;
  // A table: one case a line.
  // clang-format off
  const FrameCase cases[] = {
      {"default", bvRaised, bvNone, 1, 0, {{0, H, S}}, 1},
      {"lowered", bvLowered, bvNone, 1, 0, {{0, S, H}}, 1},
      {"both raised, width 2, border 3", bvRaised, bvRaised, 2, 3,
       {{0, H, S}, {1, H, S}, {2, F, F}, {3, F, F}, {4, F, F}, {5, H, S}, {6, H, S}}, 7},
      {"raised outside, lowered inside", bvRaised, bvLowered, 1, 1, {{0, H, S}, {1, F, F}, {2, S, H}}, 3},
      {"width 0 keeps only the band", bvRaised, bvRaised, 0, 2, {{0, F, F}, {1, F, F}}, 2},
      {"inner bevel alone lies at the edge", bvNone, bvLowered, 2, 0, {{0, S, H}, {1, S, H}}, 2},
  };
  // clang-format on
  for (const auto& c : cases) {
    TMurvane p(nullptr);
    p.SetBounds(0, 0, 23, 17);
    SetFrame(p, {c.outer, c.inner, c.bevelWidth, c.borderWidth});
    Surface s = Render(p);
    for (const Ring& r : c.rings) ExpectRing(s, r, c.name);
    for (int y = c.inset; y < s.Height() - c.inset; ++y)
      for (int x = c.inset; x < s.Width() - c.inset; ++x)
        ASSERT_EQ(s.Pixel(x, y), Px(clBtnFace)) << c.name << " interior at " << x << "," << y;
  }
}

TEST(PanelFrame, SystemColoursAreResolvedWhenDrawing) {
  TMurvane p(nullptr);
  p.SetBounds(0, 0, 8, 8);
  SetSysColor(COLOR_BTNHIGHLIGHT, RGB(9, 99, 199));
  Surface s = Render(p);
  ResetSysColors();
  EXPECT_EQ(s.Pixel(0, 0), 0x0963C7u);
}

TEST(PanelFrame, APanelSmallerThanItsFrameDrawsItsRingsCrossed) {
  // Ring 1 of a 2 x 2 panel runs from (1, 0) back to (0, 1): its lines repaint the outer ring
  // the other way round, nothing is clamped.
  TMurvane p(nullptr);
  p.SetBounds(0, 0, 2, 2);
  p.SetBevelWidth(2);
  Surface s = Render(p);
  EXPECT_EQ(s.Pixel(0, 0), Px(clBtnShadow));
  EXPECT_EQ(s.Pixel(1, 0), Px(clBtnHighlight));
  EXPECT_EQ(s.Pixel(0, 1), Px(clBtnShadow));
  EXPECT_EQ(s.Pixel(1, 1), Px(clBtnHighlight));
}

TEST(PaintSequence, RunsTheStepsInOrderAndSkipsTheCaptionWithoutOne) {
  TTestPanel p(nullptr);
  p.SetBounds(0, 0, 40, 30);
  p.RecordSteps = true;
  Render(p);
  EXPECT_EQ(p.Steps,
            (std::vector<std::string>{"PaintBackground", "PaintInnerBevel", "PaintBorderBand", "PaintOuterBevel"}));
  p.Steps.clear();
  p.SetCaption("Hi");
  Render(p);
  EXPECT_EQ(p.Steps, (std::vector<std::string>{"PaintBackground", "PaintCaption", "PaintCaptionDivider",
                                               "PaintInnerBevel", "PaintBorderBand", "PaintOuterBevel"}));
}

namespace {

// A descendant that replaces the outer bevel with a solid red ring.
class TRedFramePanel : public TMurvane {
 public:
  using TMurvane::TMurvane;

 protected:
  void PaintOuterBevel() override { DrawFrameRing(*Canvas(), 0, clRed, clRed, ClientWidth(), ClientHeight()); }
};

}  // namespace

TEST(PaintSequence, ADescendantsOverrideTakesItsPlace) {
  TRedFramePanel p(nullptr);
  p.SetBounds(0, 0, 10, 10);
  Surface s = Render(p);
  ExpectRing(s, {0, clRed, clRed}, "override");
}

TEST(PaintSequence, TheFrameIsDrawnOverTheCaptionDivider) {
  TMurvane p(nullptr);
  p.SetBounds(0, 0, 60, 40);
  p.SetCaption("x");
  Surface s = Render(p);
  // The divider runs across the whole width; its ends at columns 0 and 59 are frame pixels.
  int row = -1;
  for (int y = 1; y < 39 && row < 0; ++y)
    if (s.Pixel(30, y) == Px(clBtnShadow)) row = y;
  ASSERT_GT(row, 0) << "no divider found";
  EXPECT_EQ(s.Pixel(0, row), Px(clBtnHighlight));
  EXPECT_EQ(s.Pixel(59, row), Px(clBtnShadow));
  EXPECT_EQ(s.Pixel(1, row), Px(clBtnShadow));
}

namespace {

Surface RenderFramed(const PanelFrameLook& f, const AnsiString& caption = "", TCaptionBorder border = cbTop,
                     TAlignment alignment = taCenter) {
  TMurvane p(nullptr);
  p.SetBounds(0, 0, 50, 40);
  SetFrame(p, f);
  p.SetCaption(caption);
  p.SetCaptionBorder(border);
  p.SetAlignment(alignment);
  return Render(p);
}

}  // namespace

// A ring at a distance of the larger side or more lies wholly outside the panel, so a frame of
// any width paints as the rings that reach into it, at once and without overflowing.
TEST(PanelFrame, AFrameWiderThanThePanelPaintsAsTheRingsThatReachIt) {
  const struct {
    PanelFrameLook Wide, Reaching;
  } cases[] = {
      {{bvRaised, bvNone, 100'000'000, 0}, {bvRaised, bvNone, 50, 0}},
      {{bvRaised, bvLowered, INT_MAX, INT_MAX}, {bvRaised, bvLowered, 50, 0}},
      {{bvLowered, bvRaised, 1'500'000'000, 1'500'000'000}, {bvLowered, bvRaised, 50, 0}},
      {{bvRaised, bvRaised, 20, INT_MAX}, {bvRaised, bvRaised, 20, 30}},
      {{bvNone, bvRaised, INT_MAX, 5}, {bvNone, bvRaised, 50, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "bevel width " << c.Wide.BevelWidth << ", border " << c.Wide.BorderWidth);
    const Surface reaching = RenderFramed(c.Reaching);
    EXPECT_TRUE(SamePixels(RenderFramed(c.Wide), reaching, "wide-frame"));
    // The caption and its divider of such a frame lie far outside the panel, on every border.
    for (TCaptionBorder border : {cbTop, cbLeft, cbRight, cbBottom})
      for (TAlignment alignment : {taLeftJustify, taRightJustify, taCenter})
        EXPECT_TRUE(
            SamePixels(RenderFramed(c.Wide, "Wide", border, alignment), RenderFramed(c.Wide), "wide-frame-caption"))
            << "border " << int(border);
  }
}

TEST(PaintSequence, ValuesOutsideTheirEnumerationDrawAsTheLeastOfThem) {
  TBitmap picture;
  FillPositionPicture(picture, 20, 16);
  struct Case {
    const char* Name;
    std::function<void(TMurvane&)> Outside, Least;
  };
  const Case cases[] = {
      {"caption border", [](TMurvane& p) { p.SetCaptionBorder(static_cast<TCaptionBorder>(7)); },
       [](TMurvane& p) { p.SetCaptionBorder(cbNone); }},
      {"caption type", [](TMurvane& p) { p.SetCaptionType(static_cast<TCaptionType>(9)); },
       [](TMurvane& p) { p.SetCaptionType(ctNormal); }},
      {"wallpaper", [](TMurvane& p) { p.SetWallPaper(static_cast<TWallPaper>(5)); },
       [](TMurvane& p) { p.SetWallPaper(wpAuto); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto paint = [&](const std::function<void(TMurvane&)>& set) {
      TMurvane p(nullptr);
      p.SetBounds(0, 0, 60, 40);
      p.SetBitmap(&picture);
      p.SetCaption("Ab");
      p.SetCaptionType(ctRaised);
      // A first paint on the left border leaves its divider column behind in the extent.
      p.SetCaptionBorder(cbLeft);
      Render(p);
      set(p);
      return Render(p);
    };
    EXPECT_TRUE(SamePixels(paint(c.Outside), paint(c.Least), "outside-enumeration"));
  }
}
