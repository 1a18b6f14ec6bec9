/*
 * Checks how the TMurvane panel paints its background from its picture: whether the WallPaper mode
 * and the client size choose tiling or one stretched copy, where tiles start relative to the
 * panel's position in its parent, where the stock clBtnFace fill still shows, and how a
 * transparent key colour drops picture pixels. Helpers build a panel with a position-coded
 * picture, render it, and compute each expected interior pixel separately from the panel code. A
 * second group checks DrawTransparentBitmap on its own with a null canvas, an unbound canvas or a
 * null picture.
 */
#include <gtest/gtest.h>

#include "PanelTestSupport.h"

namespace {

// Panel bounds in parent coordinates: left and top, then width and height.
struct Placed {
  int left, top, width, height;
};

// Builds a panel with no parent at the given bounds and a pw x ph picture, loading the picture
// before setting the wallpaper mode.
std::unique_ptr<TMurvane> PanelWithPicture(const Placed& at, int pw, int ph, TWallPaper mode) {
  auto p = std::make_unique<TMurvane>(nullptr);
  p->SetBounds(at.left, at.top, at.width, at.height);
  FillPositionPicture(*p->Bitmap(), pw, ph);
  p->SetWallPaper(mode);
  return p;
}

// A remainder that is never negative for positive b, so negative positions still give a phase in
// 0..b-1; Mod(-10, 32) gives 22.
int Mod(int a, int b) { return ((a % b) + b) % b; }

// The last column (row) that the (n + 1) tiles of a direction reach, n = R / (size - phase)
// raised to 1; beyond it, up to R (B), the stock fill shows.
int Reach(int extent, int size, int phase) {
  const int last = extent - 2;
  // Example: a 256-wide panel with a 128-wide picture at phase 0 gives last = 254 and 254 / 128 =
  // 1, so (1 + 1) * 128 - 0 - 3 = 253, the last tiled column that the stock-fill test checks.
  return (std::max(1, last / (size - phase)) + 1) * size - phase - 3;
}

// Every interior pixel (inside the frame ring at d = 1) is the picture's pixel at the tile
// phase that the panel's position in its parent gives, or the stock fill past the tiles.
void ExpectTiled(
    const Surface& s, const Placed& at, int pw, int ph, const std::string& where,
    std::function<std::uint32_t(std::uint32_t)> shown = [](std::uint32_t p) { return p; }) {
  // The phase is the parent position modulo the picture size, so panels at left 0 and left 128
  // with a 128-wide picture tile the same way.
  const int px = Mod(at.left, pw), py = Mod(at.top, ph);
  const int reachX = Reach(s.Width(), pw, px), reachY = Reach(s.Height(), ph, py);
  for (int y = 1; y < s.Height() - 1; ++y)
    for (int x = 1; x < s.Width() - 1; ++x) {
      const bool tiled = x <= reachX && y <= reachY;
      // Interior pixel x shows picture column (x + px + 2) mod pw, so with zero phase pixel (1, 1)
      // shows picture pixel (3, 3); the ASSERT leaves this helper at the first mismatch.
      ASSERT_EQ(s.Pixel(x, y), tiled ? shown(PositionPixel(Mod(x + px + 2, pw), Mod(y + py + 2, ph))) : Px(clBtnFace))
          << where << " at " << x << "," << y;
    }
}

// Samples only pixel (1, 1), where a stretched picture would show picture pixel (0, 0) instead, so
// this probe and ShowsStretch tell the two modes apart.
bool ShowsTiles(const Surface& s, const Placed& at, int pw, int ph) {
  return s.Pixel(1, 1) == PositionPixel(Mod(1 + at.left + 2, pw), Mod(1 + at.top + 2, ph));
}

bool ShowsStretch(const Surface& s) { return s.Pixel(1, 1) == PositionPixel(0, 0); }

}  // namespace

// The auto cases on a 40 x 30 client encode the rule: tile when the picture is smaller than the
// client in either direction, stretch when it is at least as large in both.
TEST(Background, TheModeComesFromWallPaperAndTheClientSize) {
  const struct {
    const char* name;
    TWallPaper mode;
    int pw, ph;
    bool tiled;
  } cases[] = {
      {"wallpaper, picture larger", wpWallPaper, 90, 70, true},
      {"once, picture smaller", wpOnce, 10, 10, false},
      {"auto, exactly the client size", wpAuto, 40, 30, false},
      {"auto, one narrower", wpAuto, 39, 30, true},
      {"auto, one lower", wpAuto, 40, 29, true},
      {"auto, larger both ways", wpAuto, 41, 31, false},
      {"auto, wider but lower", wpAuto, 60, 20, true},
      {"auto, higher but narrower", wpAuto, 20, 60, true},
  };
  const Placed at{0, 0, 40, 30};
  for (const auto& c : cases) {
    auto p = PanelWithPicture(at, c.pw, c.ph, c.mode);
    Surface s = Render(*p);
    if (c.tiled)
      ExpectTiled(s, at, c.pw, c.ph, c.name);
    else
      EXPECT_TRUE(ShowsStretch(s)) << c.name;
    // Cross-checks the one-pixel probe against the full comparison, so a stretched render must not
    // happen to match the tile phase.
    EXPECT_EQ(ShowsTiles(s, at, c.pw, c.ph), c.tiled) << c.name;
  }
}

TEST(Background, TilesAreAnchoredToThePanelsPositionInItsParent) {
  const Placed cases[] = {
      {40, 124, 161, 85},   // twelve tiles from (-42, -26)
      {232, 40, 169, 217},  // a large phase: seven columns, the last four wholly outside
      {16, 40, 209, 217},
      {0, 0, 130, 130},
  };
  for (const auto& at : cases) {
    // The panel at left 40 uses a 100 x 50 picture and the others use 128 x 128, which gives
    // phases such as 232 mod 128 = 104.
    auto p = PanelWithPicture(at, at.left == 40 ? 100 : 128, at.left == 40 ? 50 : 128, wpWallPaper);
    ExpectTiled(Render(*p), at, p->Bitmap()->Width(), p->Bitmap()->Height(),
                "panel at " + std::to_string(at.left) + "," + std::to_string(at.top));
  }
}

TEST(Background, ANegativePositionTakesItsPhaseFromTheParentsGrid) {
  // The phases here are Mod(-10, 32) = 22 and Mod(-3, 16) = 13.
  const Placed at{-10, -3, 50, 40};
  auto p = PanelWithPicture(at, 32, 16, wpWallPaper);
  ExpectTiled(Render(*p), at, 32, 16, "negative position");
}

TEST(Background, TilesLeaveTheStockFillWhereTheyDoNotReach) {
  // R = 254 and the tiles at x = -2 and 126 end at column 253.
  auto p = PanelWithPicture({0, 0, 256, 20}, 128, 128, wpWallPaper);
  // Column 255 is the right frame column in clBtnShadow, just past stock-fill column 254.
  Surface s = Render(*p);
  EXPECT_EQ(s.Pixel(253, 5), PositionPixel(127, 7));
  EXPECT_EQ(s.Pixel(254, 5), Px(clBtnFace));
  EXPECT_EQ(s.Pixel(255, 5), Px(clBtnShadow));
}

TEST(Background, AStretchedPictureCoversTheInteriorButItsLastColumnAndRow) {
  // A 4 x 4 picture is stretched into a 12 x 10 panel.
  auto p = PanelWithPicture({0, 0, 12, 10}, 4, 4, wpOnce);
  Surface s = Render(*p);
  // Interior d = 1 .. R = 10, B = 8: the picture lands on columns 1..9 and rows 1..7.
  EXPECT_EQ(s.Pixel(1, 1), PositionPixel(0, 0));
  EXPECT_EQ(s.Pixel(9, 7), PositionPixel(3, 3));
  for (int y = 1; y <= 8; ++y) EXPECT_EQ(s.Pixel(10, y), Px(clBtnFace)) << "column R, row " << y;
  for (int x = 1; x <= 10; ++x) EXPECT_EQ(s.Pixel(x, 8), Px(clBtnFace)) << "row B, column " << x;
  // The key colour plays no part in the stretched mode.
  p->SetTransparentColor(PixelToColor(PositionPixel(0, 0)));
  EXPECT_EQ(Render(*p).Pixel(1, 1), PositionPixel(0, 0));
}

TEST(Background, AnEmptyPictureDrawsNothingInEveryMode) {
  for (TWallPaper mode : {wpWallPaper, wpOnce, wpAuto}) {
    TMurvane p(nullptr);
    p.SetBounds(0, 0, 20, 20);
    p.SetWallPaper(mode);
    // No picture is loaded, so every interior pixel of the 20 x 20 panel, rows and columns 1..18,
    // must be the stock fill.
    Surface s = Render(p);
    for (int y = 1; y < 19; ++y)
      for (int x = 1; x < 19; ++x) ASSERT_EQ(s.Pixel(x, y), Px(clBtnFace)) << "mode " << int(mode);
  }
}

namespace {

// A 10 x 6 picture with a white cross on light grey.
std::uint32_t CrossPixel(int x, int y) { return x == 4 || y == 2 ? 0xFFFFFFu : 0xC0C0C0u; }

}  // namespace

TEST(TransparentTiles, TheKeyColourIsLeftOutExactlyWhereThePictureHasIt) {
  // The picture names its pixels by position; those of one column and one row are made white.
  auto pixel = [](int x, int y) { return x == 4 || y == 2 ? 0xFFFFFFu : PositionPixel(x, y); };
  // Both keys are checked against the same expectation, so each one must drop exactly the white
  // cross.
  for (TColor key : {clWhite, clBtnHighlight}) {
    const Placed at{3, 5, 30, 20};
    TMurvane p(nullptr);
    p.SetBounds(at.left, at.top, at.width, at.height);
    FillPicture(*p.Bitmap(), 10, 6, pixel);
    p.SetWallPaper(wpWallPaper);
    p.SetTransparentColor(key);
    ExpectTiled(Render(p), at, 10, 6, "key " + std::to_string(key), [](std::uint32_t source) {
      // Recovers the picture position from the expected pixel, x from bits 8..15 and y from the
      // low byte, and replaces column 4 and row 2 of the cross with the stock fill.
      const int x = (source >> 8) & 0xFF, y = source & 0xFF;
      return x == 4 || y == 2 ? Px(clBtnFace) : source;
    });
  }
}

TEST(TransparentTiles, APalettePictureIsKeyedByColourNotByIndex) {
  TMurvane p(nullptr);
  p.Bitmap()->LoadFromFile(MRV_TEST_DATA "/bmpsuite/g/pal4.bmp");
  ASSERT_EQ(p.Bitmap()->PixelFormat(), pf4bit);
  const Surface& picture = p.Bitmap()->DrawSurface();
  const std::uint32_t key = picture.Pixel(0, 0);
  // A two-pixel margin for the frame leaves an interior exactly the picture's size, at phase zero.
  p.SetBounds(0, 0, picture.Width() + 2, picture.Height() + 2);
  p.SetWallPaper(wpWallPaper);
  p.SetTransparentColor(PixelToColor(key));
  Surface s = Render(p);
  int keyed = 0;
  for (int y = 1; y < s.Height() - 1; ++y)
    for (int x = 1; x < s.Width() - 1; ++x) {
      // The same mapping as in ExpectTiled with zero phase: interior x shows picture column (x +
      // 2) mod width.
      std::uint32_t source = picture.Pixel(Mod(x + 2, picture.Width()), Mod(y + 2, picture.Height()));
      ASSERT_EQ(s.Pixel(x, y), source == key ? Px(clBtnFace) : source) << x << "," << y;
      keyed += source == key;
    }
  // Stops a vacuous pass: the key, taken from picture pixel (0, 0), must actually appear in the
  // render.
  EXPECT_GT(keyed, 0);
}

TEST(TransparentTiles, AKeyedTileOverTheClientEdgeChangesNothingOutside) {
  TMurvane p(nullptr);
  p.SetBounds(0, 0, 30, 20);
  FillPicture(*p.Bitmap(), 10, 6, CrossPixel);
  p.SetWallPaper(wpWallPaper);
  p.SetTransparentColor(clWhite);
  const std::uint32_t outside = 0x123456;
  Surface s(50, 40, outside);
  // Paints the 30 x 20 panel at offset (10, 10) into a 50 x 40 surface; every pixel outside the
  // panel rectangle must keep its starting colour, even where keyed tiles reach the client edge.
  p.PaintTo(s, {10, 10}, s.Bounds());
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 50; ++x)
      if (!TRect{10, 10, 40, 30}.Contains(x, y)) {
        ASSERT_EQ(s.Pixel(x, y), outside) << x << "," << y;
      }
}

TEST(TransparentTiles, DrawTransparentBitmapLeavesThePictureAloneAndDrawsNothingWithoutTargetOrPicture) {
  TBitmap picture;
  FillPicture(picture, 10, 6, CrossPixel);
  Surface before = picture.DrawSurface();
  TCanvas unbound;
  // Neither an unbound canvas nor a null canvas may throw.
  EXPECT_NO_THROW(DrawTransparentBitmap(&unbound, &picture, 0, 0, clWhite));
  EXPECT_NO_THROW(DrawTransparentBitmap(nullptr, &picture, 0, 0, clWhite));

  Surface target(12, 8, 0x010101);
  TCanvas canvas;
  // The canvas is bound with origin (1, 1), so picture pixel (0, 0) lands on target pixel (1, 1).
  canvas.Bind(&target, {1, 1}, target.Bounds());
  const Surface untouched = target;
  // A null picture must leave every target pixel as it was.
  DrawTransparentBitmap(&canvas, nullptr, 0, 0, clWhite);
  EXPECT_TRUE(SamePixels(target, untouched, "transparent-without-picture"));
  DrawTransparentBitmap(&canvas, &picture, 0, 0, clWhite);
  EXPECT_TRUE(SamePixels(picture.DrawSurface(), before, "transparent-picture-kept"));
  // Target (1, 1) gets light grey picture pixel (0, 0); target (5, 1) is picture column 4, part of
  // the white cross, so the background stays; target (0, 0) lies outside the drawn picture.
  EXPECT_EQ(target.Pixel(1, 1), 0xC0C0C0u);
  EXPECT_EQ(target.Pixel(5, 1), 0x010101u) << "the white column is left out";
  EXPECT_EQ(target.Pixel(0, 0), 0x010101u);
}
