// The demo window rendered headless, read by its pixels: each panel's wallpaper from its tile
// origin, the transparent panel's line art on button face, the caption dividers, the frames.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "DemoTestSupport.h"
#include "Png.h"

namespace {

constexpr std::uint32_t kShadow = 0x808080, kHighlight = 0xFFFFFF;

// On a failure the reader can look at what was rendered.
class DemoWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure()) WritePng(DemoRender(), "demo_window_actual.png");
  }
};

bool InsideAChild(const TWinControl& panel, int x, int y) {
  for (int i = 0; i < panel.ControlCount(); ++i)
    if (panel.Controls(i)->BoundsRect().Contains(x, y)) return true;
  return false;
}

// The caption band with its two divider lines, in the panel's client coordinates.
TRect BandWithDivider(TMurvane& panel) {
  const int e = DividerAt(panel), w = panel.ClientWidth(), h = panel.ClientHeight();
  switch (panel.CaptionBorder()) {
    case cbTop: return {0, 0, w, e + 2};
    case cbBottom: return {0, e, w, h};
    case cbLeft: return {0, 0, e + 2, h};
    default: return {e - 1, 0, w, h};
  }
}

// Every interior pixel outside the caption band and the children.
void ForEachBodyPixel(TMurvane& panel, const std::function<void(int, int)>& visit) {
  const TRect band = BandWithDivider(panel);
  for (int y = 1; y < panel.ClientHeight() - 1; ++y)
    for (int x = 1; x < panel.ClientWidth() - 1; ++x)
      if (!band.Contains(x, y) && !InsideAChild(panel, x, y)) visit(x, y);
}

std::uint32_t PictureAt(TMurvane& panel, TPoint origin, int x, int y) {
  const Surface& picture = panel.Bitmap()->DrawSurface();
  const int pw = picture.Width(), ph = picture.Height();
  return picture.Pixel(((x - origin.X) % pw + pw) % pw, ((y - origin.Y) % ph + ph) % ph);
}

}  // namespace

TEST_F(DemoWindowTest, EveryPanelTilesItsPictureFromItsTileOrigin) {
  TForm1& form = DemoWindow();
  const std::uint32_t face = ResolvePixel(clBtnFace);
  const struct {
    TMurvane* Panel;
    TPoint Origin;
  } rows[] = {
      {form.mrv1, {-2, -2}},     {form.Murvane1, {-18, -42}}, {form.Murvane2, {-42, -10}},
      {form.Murvane4, {-42, -26}}, {form.Murvane3, {-106, -42}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.Panel->Name());
    const bool keyed = r.Panel->TransparentColor() != clNone;
    int checked = 0, wrong = 0;
    std::ostringstream first;
    ForEachBodyPixel(*r.Panel, [&](int x, int y) {
      std::uint32_t want = PictureAt(*r.Panel, r.Origin, x, y);
      if (keyed && want == 0xFFFFFF) want = face;
      std::uint32_t got = WindowPixel(*r.Panel, x, y);
      ++checked;
      if (got != want && wrong++ == 0) first << "at (" << x << ", " << y << ") " << std::hex << got << " for " << want;
    });
    EXPECT_GT(checked, r.Panel->ClientWidth() * r.Panel->ClientHeight() / 5);
    EXPECT_EQ(wrong, 0) << "of " << checked << " pixels; first " << first.str();
  }
}

TEST_F(DemoWindowTest, TheTransparentPanelShowsOnlyTheLineArtOnButtonFace) {
  TMurvane& panel = *DemoWindow().Murvane4;
  const std::uint32_t face = ResolvePixel(clBtnFace);
  int white = 0, silver = 0, grey = 0, other = 0;
  ForEachBodyPixel(panel, [&](int x, int y) {
    std::uint32_t p = WindowPixel(panel, x, y);
    white += p == 0xFFFFFF;
    silver += p == 0xC0C0C0;
    grey += p == 0x808080;
    other += p != 0xFFFFFF && p != 0xC0C0C0 && p != 0x808080 && p != face;
  });
  EXPECT_EQ(white, 0);
  EXPECT_GT(silver, 50);
  EXPECT_GT(grey, 50);
  EXPECT_EQ(other, 0);
}

TEST_F(DemoWindowTest, EachCaptionBandHoldsItsLetteringAndEndsInItsDivider) {
  TForm1& form = DemoWindow();
  for (TMurvane* panel : {form.mrv1, form.Murvane1, form.Murvane2, form.Murvane4, form.Murvane3}) {
    SCOPED_TRACE(panel->Name());
    const int e = DividerAt(*panel), w = panel->ClientWidth(), h = panel->ClientHeight();
    const bool horizontal = panel->CaptionBorder() == cbTop || panel->CaptionBorder() == cbBottom;
    // Shadow on the top or left line, highlight on the bottom or right one; the cbRight
    // divider grows leftward from e.
    const int shadowAt = panel->CaptionBorder() == cbRight ? e - 1 : e;
    for (int i = 1; i < (horizontal ? w : h) - 1; ++i) {
      auto at = [&](int line) { return horizontal ? WindowPixel(*panel, i, line) : WindowPixel(*panel, line, i); };
      ASSERT_EQ(at(shadowAt), kShadow) << "line " << shadowAt << " at " << i;
      ASSERT_EQ(at(shadowAt + 1), kHighlight) << "line " << shadowAt + 1 << " at " << i;
    }
    // The lettering lies in the band, between the frame and the divider.
    TRect band = BandWithDivider(*panel);
    band = horizontal ? TRect{1, panel->CaptionBorder() == cbTop ? 1 : e + 2, w - 1, panel->CaptionBorder() == cbTop ? e : h - 1}
                      : TRect{panel->CaptionBorder() == cbLeft ? 1 : e + 1, 1, panel->CaptionBorder() == cbLeft ? e : w - 1, h - 1};
    int lettering = 0;
    for (int y = band.Top; y < band.Bottom; ++y)
      for (int x = band.Left; x < band.Right; ++x) lettering += WindowPixel(*panel, x, y) != PictureAt(*panel, {0, 0}, x, y);
    EXPECT_GT(lettering, 100);
  }
}

TEST_F(DemoWindowTest, LetteringShowsOnlyTheCaptionColoursOfItsType) {
  TForm1& form = DemoWindow();
  auto count = [](TMurvane& panel, std::uint32_t pixel) {
    int n = 0;
    for (int y = 0; y < panel.ClientHeight(); ++y)
      for (int x = 0; x < panel.ClientWidth(); ++x)
        n += !InsideAChild(panel, x, y) && WindowPixel(panel, x, y) == pixel;
    return n;
  };
  // Raised: letters in BGColor over an FGColor copy.
  EXPECT_GT(count(*form.mrv1, 0xFF0000), 50);
  EXPECT_GT(count(*form.mrv1, 0x000000), 50);
  // Flat teal: the black BGColor takes no part.
  EXPECT_GT(count(*form.Murvane1, 0x008080), 20);
  EXPECT_EQ(count(*form.Murvane1, 0x000000), 0);
  // The red font colour does not show; white letters over black copies do.
  EXPECT_EQ(count(*form.Murvane3, 0xFF0000), 0);
  EXPECT_GT(count(*form.Murvane3, 0xFFFFFF), 20);
  EXPECT_GT(count(*form.Murvane3, 0x000000), 20);
}

TEST_F(DemoWindowTest, EveryPanelHasOneRaisedRing) {
  TForm1& form = DemoWindow();
  for (TMurvane* panel : {form.mrv1, form.Murvane1, form.Murvane2, form.Murvane4, form.Murvane3}) {
    SCOPED_TRACE(panel->Name());
    const int w = panel->ClientWidth(), h = panel->ClientHeight();
    for (int x = 0; x < w; ++x) {
      ASSERT_EQ(WindowPixel(*panel, x, 0), x < w - 1 ? kHighlight : kShadow) << "top row at " << x;
      ASSERT_EQ(WindowPixel(*panel, x, h - 1), x > 0 ? kShadow : kHighlight) << "bottom row at " << x;
    }
    for (int y = 0; y < h; ++y) {
      ASSERT_EQ(WindowPixel(*panel, 0, y), kHighlight) << "left column at " << y;
      ASSERT_EQ(WindowPixel(*panel, w - 1, y), kShadow) << "right column at " << y;
    }
  }
}
