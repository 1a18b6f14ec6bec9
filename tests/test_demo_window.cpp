// The demo window rendered headless, read by its pixels: each panel's wallpaper from its tile
// origin, the transparent panel's line art on button face, the caption dividers, the frames.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "DemoTestSupport.h"
#include "Ink.h"
#include "Png.h"
#include "Text.h"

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

// The tile origins the panels' positions give, in their client coordinates.
TPoint TileOrigin(const TMurvane& panel) {
  static const struct {
    const char* Name;
    TPoint Origin;
  } kOrigins[] = {{"mrv1", {-2, -2}},
                  {"Murvane1", {-18, -42}},
                  {"Murvane2", {-42, -10}},
                  {"Murvane4", {-42, -26}},
                  {"Murvane3", {-106, -42}}};
  for (const auto& o : kOrigins)
    if (panel.Name() == o.Name) return o.Origin;
  ADD_FAILURE() << "no tile origin for " << panel.Name();
  return {};
}

// What the wallpaper puts at (x, y): the picture's pixel, or the face where it is the key.
std::uint32_t WallpaperAt(TMurvane& panel, int x, int y) {
  const Surface& picture = panel.Bitmap()->DrawSurface();
  const int pw = picture.Width(), ph = picture.Height();
  const TPoint o = TileOrigin(panel);
  std::uint32_t p = picture.Pixel(((x - o.X) % pw + pw) % pw, ((y - o.Y) % ph + ph) % ph);
  if (panel.TransparentColor() != clNone && p == ResolvePixel(panel.TransparentColor()))
    return ResolvePixel(panel.Color());
  return p;
}

// The caption band between the frame and the divider, and the same with the divider's two lines.
struct Band {
  TRect Lettering;
  TRect WithDivider;
};

Band BandOf(TMurvane& panel) {
  const int e = DividerAt(panel), w = panel.ClientWidth(), h = panel.ClientHeight();
  switch (panel.CaptionBorder()) {
    case cbTop:
      return {{1, 1, w - 1, e}, {0, 0, w, e + 2}};
    case cbBottom:
      return {{1, e + 2, w - 1, h - 1}, {0, e, w, h}};
    case cbLeft:
      return {{1, 1, e, h - 1}, {0, 0, e + 2, h}};
    default:
      return {{e + 1, 1, w - 1, h - 1}, {e - 1, 0, w, h}};
  }
}

// Every interior pixel outside the caption band and the children.
void ForEachBodyPixel(TMurvane& panel, const std::function<void(int, int)>& visit) {
  const TRect band = BandOf(panel).WithDivider;
  for (int y = 1; y < panel.ClientHeight() - 1; ++y)
    for (int x = 1; x < panel.ClientWidth() - 1; ++x)
      if (!band.Contains(x, y) && !InsideAChild(panel, x, y)) visit(x, y);
}

}  // namespace

TEST_F(DemoWindowTest, EveryPanelTilesItsPictureFromItsTileOrigin) {
  TForm1& form = DemoWindow();
  for (TMurvane* panel : {form.mrv1, form.Murvane1, form.Murvane2, form.Murvane4, form.Murvane3}) {
    SCOPED_TRACE(panel->Name());
    int checked = 0, wrong = 0;
    std::ostringstream first;
    ForEachBodyPixel(*panel, [&](int x, int y) {
      std::uint32_t want = WallpaperAt(*panel, x, y), got = WindowPixel(*panel, x, y);
      ++checked;
      if (got != want && wrong++ == 0) first << "at (" << x << ", " << y << ") " << std::hex << got << " for " << want;
    });
    EXPECT_GT(checked, 5000);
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
    const TRect band = BandOf(*panel).Lettering;
    int lettering = 0;
    for (int y = band.Top; y < band.Bottom; ++y)
      for (int x = band.Left; x < band.Right; ++x) lettering += WindowPixel(*panel, x, y) != WallpaperAt(*panel, x, y);
    EXPECT_GT(lettering, 100);
  }
}

TEST_F(DemoWindowTest, LetteringShowsOnlyTheCaptionColoursOfItsType) {
  TForm1& form = DemoWindow();
  auto count = [](TMurvane& panel, const std::function<bool(std::uint32_t)>& match) {
    int n = 0;
    for (int y = 0; y < panel.ClientHeight(); ++y)
      for (int x = 0; x < panel.ClientWidth(); ++x) n += !InsideAChild(panel, x, y) && match(WindowPixel(panel, x, y));
    return n;
  };
  auto exactly = [](std::uint32_t pixel) { return [pixel](std::uint32_t p) { return p == pixel; }; };
  // Black and anti-aliased towards black.
  auto dark = [](std::uint32_t p) { return (p >> 16 & 255) < 80 && (p >> 8 & 255) < 80 && (p & 255) < 80; };
  // Raised: letters in BGColor over an FGColor copy.
  EXPECT_GT(count(*form.mrv1, exactly(0xFF0000)), 50);
  EXPECT_GT(count(*form.mrv1, dark), 50);
  // Flat teal: the black BGColor takes no part.
  EXPECT_GT(count(*form.Murvane1, exactly(0x008080)), 20);
  EXPECT_EQ(count(*form.Murvane1, dark), 0);
  // The red font colour does not show; white letters over black copies do.
  EXPECT_EQ(count(*form.Murvane3, exactly(0xFF0000)), 0);
  EXPECT_GT(count(*form.Murvane3, exactly(0xFFFFFF)), 20);
  EXPECT_GT(count(*form.Murvane3, dark), 20);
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

// Label1's text wraps to four lines of its 12-pixel cell, each centred in the label's 147
// pixels, the longest exactly as wide; the label, fitted to them, is their 48 rows high.
TEST_F(DemoWindowTest, TheFirstLabelShowsAllItsLinesInsideItsBounds) {
  TForm1& form = DemoWindow();
  TLabel& label = *form.Label1;
  ASSERT_EQ(label.BoundsRect(), Rect(8, 16, 155, 64));
  const AnsiString lines[] = {"This is a TMurvane with", "CaptionType", "set to cbBottom and WallPaper",
                              "set to wpOnce"};
  ASSERT_EQ(MeasureText(*label.Font(), lines[2]), label.Width());
  const int lineHeight = MeasureFont(*label.Font()).Height();
  ASSERT_EQ(lineHeight, 12);

  // The letters as the label's black bilevel text, against what the window shows there.
  Surface expected(label.Width(), label.Height(), 0xFFFFFF);
  for (int k = 0; k < 4; ++k)
    DrawText(expected, (label.Width() - MeasureText(*label.Font(), lines[k])) / 2, k * lineHeight, lines[k],
             *label.Font(), 0);
  Surface actual(label.Width(), label.Height(), 0xFFFFFF);
  for (int y = 0; y < label.Height(); ++y)
    for (int x = 0; x < label.Width(); ++x)
      if (WindowPixel(label, x, y) != WallpaperAt(*form.Murvane2, label.Left() + x, label.Top() + y))
        actual.SetPixel(x, y, WindowPixel(label, x, y));
  EXPECT_EQ(actual, expected) << Picture(actual, 0xFFFFFF, 0);

  // Every line holds ink; the rows below the fourth hold none.
  for (int k = 0; k < 5; ++k) {
    Surface band(label.Width(), lineHeight, 0xFFFFFF);
    band.Copy(actual, 0, -k * lineHeight);
    EXPECT_EQ(InkOf(band, 0xFFFFFF).Count > 0, k < 4) << "line " << k;
  }
}
