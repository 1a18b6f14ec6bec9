// TCanvas: every operation read back from the pixels of the surface it is bound to, through
// its origin and its clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Canvas.h"
#include "Colors.h"
#include "Ink.h"
#include "Surface.h"
#include "Text.h"

namespace {

// A colour none of the tests draw, so InkOf(surface, kBack) gives the count and box of the pixels
// that drawing changed.
constexpr std::uint32_t kBack = 0x123456;  // what the surface shows before drawing
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Pixels shows this shade as 'S' only while the system table holds the shipped clBtnShadow;
// SetSysColor changes what that colour draws.
constexpr std::uint32_t kGray = 0x808080;  // clBtnShadow
constexpr std::uint32_t kRed = 0xFF0000;

using Lines = std::vector<std::string>;

// A 10 x 8 surface and a canvas over all of it; bilevel text, the system colours as shipped.
class CanvasTest : public ::testing::Test {
 protected:
  // Origin (0, 0) and a clip of the whole surface make canvas and surface coordinates the same;
  // bilevel text keeps glyph pixels at the font colour exactly, so pixel maps can be compared.
  void SetUp() override {
    canvas.Bind(&surface, {0, 0}, surface.Bounds());
    SetTextAntialiasing(false);
  }
  // Antialiasing and the system colours are process-wide settings, so both are restored here to
  // keep one test's changes out of the next.
  void TearDown() override {
    SetTextAntialiasing(true);
    ResetSysColors();
  }
  // One string per surface row, top to bottom, each known colour drawn as its character.
  Lines Pixels() const {
    return Rows(surface, {{kBack, '.'}, {kBlack, '#'}, {kWhite, 'H'}, {kGray, 'S'}, {kRed, 'r'}});
  }
  // LineTo leaves out its end point, and the pen is left at (x1, y1).
  void Line(int x0, int y0, int x1, int y1) {
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
  }
  // One ring of a panel's frame, in the order the panel's painters call the canvas.
  void Ring(int d, int width, int height, TColor topLeft, TColor bottomRight) {
    // Trace: the first segment paints the bottom-left pixel but not top-left, the second paints
    // top-left but not top-right, the third paints top-right but not bottom-right, and the last
    // paints bottom-right but stops short of bottom-left, so each pixel is painted exactly once.
    canvas.Pen()->SetColor(topLeft);
    canvas.MoveTo(d, height - 1 - d);
    canvas.LineTo(d, d);
    canvas.LineTo(width - 1 - d, d);
    canvas.Pen()->SetColor(bottomRight);
    canvas.LineTo(width - 1 - d, height - 1 - d);
    canvas.LineTo(d, height - 1 - d);
  }

  // Every pixel starts as kBack.
  Surface surface{10, 8, kBack};
  // Left unbound until SetUp binds it.
  TCanvas canvas;
};

// ---------------------------------------------------------------------------------------------
// Binding

TEST(UnboundCanvas, RaisesOnHandleAndEveryDrawingOperation) {
  TCanvas canvas;
  TBitmap bitmap;
  // Each call is paired with its name so that a failure says which operation did not raise.
  const std::pair<const char*, std::function<void()>> operations[] = {
      {"Handle", [&] { canvas.Handle(); }},
      {"MoveTo", [&] { canvas.MoveTo(1, 1); }},
      {"LineTo", [&] { canvas.LineTo(3, 3); }},
      {"FillRect", [&] { canvas.FillRect(Rect(0, 0, 2, 2)); }},
      {"Draw", [&] { canvas.Draw(0, 0, &bitmap); }},
      {"StretchDraw", [&] { canvas.StretchDraw(Rect(0, 0, 2, 2), &bitmap); }},
      {"DrawKeyed", [&] { canvas.DrawKeyed(0, 0, bitmap, clWhite); }},
      {"TextOut", [&] { canvas.TextOut(0, 0, "A"); }},
      {"TextRect", [&] { canvas.TextRect(Rect(0, 0, 9, 9), 0, 0, "A"); }},
      {"Pixel", [&] { canvas.Pixel(0, 0); }},
      {"SetPixel", [&] { canvas.SetPixel(0, 0, clRed); }},
  };
  // Only EInvalidOperation is caught; any other exception leaves the loop and fails the test.
  for (const auto& [name, operation] : operations) {
    try {
      operation();
      ADD_FAILURE() << name << " did not raise";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), "Canvas does not allow drawing") << name;
    }
  }
  // An unbound canvas has no area to clip to.
  EXPECT_TRUE(canvas.ClipRect().IsEmpty());
}

// Measuring needs only the font, so it works with no surface bound.
TEST(UnboundCanvas, MeasuresText) {
  TCanvas canvas;
  canvas.Font()->SetName("Arial");
  canvas.Font()->SetHeight(20);
  EXPECT_EQ(canvas.TextHeight("Ag"), 20);
  // For this pair the width of the string is the sum of its characters' widths.
  EXPECT_EQ(canvas.TextWidth("Ag"), canvas.TextWidth("A") + canvas.TextWidth("g"));
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST_F(CanvasTest, UnbindingEndsDrawing) {
  // Handle hands back the surface given to Bind.
  EXPECT_EQ(canvas.Handle(), &surface);
  canvas.Unbind();
  EXPECT_FALSE(canvas.Bound());
  EXPECT_THROW(canvas.FillRect(surface.Bounds()), EInvalidOperation);
  // The throwing FillRect must have written nothing before raising.
  EXPECT_EQ(InkOf(surface, kBack).Count, 0);
}

// A scoped binding writes its deferred fills and unbinds when the scope ends, also when an
// exception leaves it.
TEST_F(CanvasTest, ABindingForAScopeUnbindsAtItsEndThroughAnExceptionToo) {
  // The fixture's binding is dropped first so that CanvasBinding starts from an unbound canvas.
  canvas.Unbind();
  for (bool raise : {false, true}) {
    // Each pass starts from a clean surface, so the second pass cannot pass on what the first one
    // drew.
    surface.FillRect(surface.Bounds(), kBack);
    try {
      // The clip is in surface coordinates: the fill (0, 0, 9, 9) moves by the origin to (1, 1,
      // 10, 10), and the clip cuts that to columns 1 to 3 and rows 1 and 2.
      const CanvasBinding binding(canvas, surface, {1, 1}, Rect(0, 0, 4, 3), TCanvas::FillTiming::Deferred);
      canvas.Brush()->SetColor(clBlack);
      canvas.FillRect(Rect(0, 0, 9, 9));
      // The fill is still held when this throws, so only the binding's destruction during
      // unwinding can write it.
      if (raise) throw EAbort("stop");
    } catch (const EAbort&) {
    }
    EXPECT_FALSE(canvas.Bound()) << "raise " << raise;
    EXPECT_EQ(Pixels(), (Lines{
                            "..........",
                            ".###......",
                            ".###......",
                            "..........",
                            "..........",
                            "..........",
                            "..........",
                            "..........",
                        }))
        << "raise " << raise;
  }
}

// ---------------------------------------------------------------------------------------------
// Lines

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
  struct Case {
    int x0, y0, x1, y1;
    Lines expected;
  };
  // A table: one case a line.
  // clang-format off
  const Case cases[] = {
      {1, 1, 5, 1, {"..........", ".####.....", "..........", "..........", "..........", "..........", "..........", ".........."}},
      {5, 1, 1, 1, {"..........", "..####....", "..........", "..........", "..........", "..........", "..........", ".........."}},
      {2, 1, 2, 4, {"..........", "..#.......", "..#.......", "..#.......", "..........", "..........", "..........", ".........."}},
      {2, 4, 2, 1, {"..........", "..........", "..#.......", "..#.......", "..#.......", "..........", "..........", ".........."}},
      {1, 1, 4, 4, {"..........", ".#........", "..#.......", "...#......", "..........", "..........", "..........", ".........."}},
      {4, 1, 1, 4, {"..........", "....#.....", "...#......", "..#.......", "..........", "..........", "..........", ".........."}},
      {3, 3, 3, 3, {"..........", "..........", "..........", "..........", "..........", "..........", "..........", ".........."}},
  };
  // clang-format on
  canvas.Pen()->SetColor(clBlack);
  // The surface is reset before each case, so every map shows that one line alone.
  for (const Case& c : cases) {
    surface.FillRect(surface.Bounds(), kBack);
    Line(c.x0, c.y0, c.x1, c.y1);
    EXPECT_EQ(Pixels(), c.expected) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    // The pen ends at the end point even though that pixel is not drawn, and even for the
    // zero-length case, which draws nothing.
    EXPECT_EQ(canvas.PenPos(), (TPoint{c.x1, c.y1}));
  }
}

TEST_F(CanvasTest, MoveToDrawsNothing) {
  canvas.MoveTo(4, 4);
  EXPECT_EQ(canvas.PenPos(), (TPoint{4, 4}));
  EXPECT_EQ(InkOf(surface, kBack).Count, 0);
}

// The panel's frame: every pixel of a ring painted once, the two left corners in the first
// colour and the two right corners in the second.
TEST_F(CanvasTest, RingsDrawnAsThePanelFramesThem) {
  // The outer ring is light at top-left and dark at bottom-right; the ring inside reverses that,
  // so the frame looks sunken at its inner edge.
  Ring(0, 10, 8, clBtnHighlight, clBtnShadow);
  Ring(1, 10, 8, clBtnShadow, clBtnHighlight);
  EXPECT_EQ(Pixels(), (Lines{
                          "HHHHHHHHHS",
                          "HSSSSSSSHS",
                          "HS......HS",
                          "HS......HS",
                          "HS......HS",
                          "HS......HS",
                          "HSHHHHHHHS",
                          "HSSSSSSSSS",
                      }));
}

TEST_F(CanvasTest, RingsFollowTheOriginAndStopAtTheClip) {
  // A 6 x 5 client area at (3, 2) whose last column and row its parent hides.
  canvas.Bind(&surface, {3, 2}, Rect(3, 2, 8, 6));
  // In surface terms the ring spans columns 3 to 8 and rows 2 to 6; the clip keeps columns 3 to 7
  // and rows 2 to 5, so the whole right column and bottom row vanish, as does the bottom-left
  // corner.
  Ring(0, 6, 5, clBtnHighlight, clBtnShadow);
  EXPECT_EQ(Pixels(), (Lines{
                          "..........",
                          "..........",
                          "...HHHHH..",
                          "...H......",
                          "...H......",
                          "...H......",
                          "..........",
                          "..........",
                      }));
}

// ---------------------------------------------------------------------------------------------
// Rectangles, pixels, clip

TEST_F(CanvasTest, FillRectFillsWithTheBrushColourInsideTheClip) {
  canvas.Bind(&surface, {2, 1}, Rect(2, 1, 8, 5));
  canvas.Brush()->SetColor(clBlack);
  // Trace: (1, 1, 3, 2) plus the origin (2, 1) gives (3, 2, 5, 3), so columns 3 and 4 of row 2;
  // right and bottom are exclusive.
  canvas.FillRect(Rect(1, 1, 3, 2));
  canvas.Brush()->SetColor(clRed);
  // Trace: (4, 2, 20, 20) moves to (6, 3, 22, 21) and the clip (2, 1, 8, 5) cuts it to columns 6
  // and 7 of rows 3 and 4.
  canvas.FillRect(Rect(4, 2, 20, 20));
  EXPECT_EQ(Pixels(), (Lines{
                          "..........",
                          "..........",
                          "...##.....",
                          "......rr..",
                          "......rr..",
                          "..........",
                          "..........",
                          "..........",
                      }));
}

TEST_F(CanvasTest, FillRectWithAClearBrushChangesNothing) {
  canvas.Brush()->SetColor(clBlack);
  // A clear brush makes FillRect draw nothing, whatever colour the brush holds.
  canvas.Brush()->SetStyle(bsClear);
  canvas.FillRect(surface.Bounds());
  EXPECT_EQ(InkOf(surface, kBack).Count, 0);
}

TEST_F(CanvasTest, PixelsAreInCanvasCoordinatesAndClipped) {
  canvas.Bind(&surface, {3, 2}, Rect(3, 2, 9, 7));
  // ClipRect reports the clip in canvas coordinates: (3, 2, 9, 7) minus the origin (3, 2).
  EXPECT_EQ(canvas.ClipRect(), Rect(0, 0, 6, 5));
  canvas.SetPixel(0, 0, clRed);
  // Both this pixel and (6, 4) fall just outside the clip, which is exclusive on the right, so
  // only (0, 0) lands, at surface (3, 2).
  canvas.SetPixel(-1, 0, clRed);
  canvas.SetPixel(6, 4, clRed);
  EXPECT_EQ(surface.Pixel(3, 2), kRed);
  EXPECT_EQ(InkOf(surface, kBack).Count, 1);
  EXPECT_EQ(canvas.Pixel(0, 0), clRed);
  // An undrawn pixel reads back as the surface's value turned into a colour.
  EXPECT_EQ(canvas.Pixel(1, 0), PixelToColor(kBack));
  // Outside the clip, Pixel gives clNone even where the surface has a pixel: (-3, -2) is surface
  // (0, 0).
  for (TPoint outside : {TPoint{-1, 0}, TPoint{6, 0}, TPoint{0, 5}, TPoint{-3, -2}})
    EXPECT_EQ(canvas.Pixel(outside.X, outside.Y), clNone) << outside.X << "," << outside.Y;
}

TEST_F(CanvasTest, ClipNeverReachesOutOfTheSurface) {
  // The clip is first cut to the surface, giving (0, 0, 10, 8), and then shifted by the negative
  // origin to (2, 2, 12, 10) in canvas terms.
  canvas.Bind(&surface, {-2, -2}, Rect(-5, -5, 50, 50));
  EXPECT_EQ(canvas.ClipRect(), Rect(2, 2, 12, 10));
  canvas.Brush()->SetColor(clBlack);
  canvas.FillRect(Rect(-100, -100, 100, 100));
  // All 10 x 8 = 80 pixels are painted, and nothing is written outside the surface.
  EXPECT_EQ(InkOf(surface, kBack).Count, 80);
}

TEST_F(CanvasTest, ASharedSurfaceKeepsItsOwnClip) {
  // The surface's own clip is set apart from the canvas's clip, so the test can show that the
  // canvas neither uses it nor leaves it changed.
  surface.SetClip(Rect(0, 0, 5, 5));
  TCanvas other;
  other.Bind(&surface, {0, 0}, Rect(5, 0, 10, 8));
  other.Brush()->SetColor(clBlack);
  other.FillRect(surface.Bounds());
  EXPECT_EQ(surface.Clip(), Rect(0, 0, 5, 5));
  // The fill covers exactly the canvas clip, the half the surface's own clip leaves out.
  EXPECT_EQ(InkOf(surface, kBack).Box, Rect(5, 0, 10, 8));
}

TEST_F(CanvasTest, SystemColoursAreResolvedAtEachDraw) {
  canvas.Pen()->SetColor(clBtnShadow);
  Line(0, 0, 3, 0);
  // The pen still holds clBtnShadow, so the next line picks up the new table value, while the
  // first line keeps the gray it was drawn in.
  SetSysColor(COLOR_BTNSHADOW, clRed);
  Line(0, 1, 3, 1);
  canvas.Brush()->SetColor(clBtnShadow);
  canvas.FillRect(Rect(0, 2, 3, 3));
  canvas.SetPixel(0, 3, clBtnShadow);
  EXPECT_EQ(Pixels()[0], "SSS.......");
  EXPECT_EQ(Pixels()[1], "rrr.......");
  EXPECT_EQ(Pixels()[2], "rrr.......");
  EXPECT_EQ(Pixels()[3], "r.........");

  canvas.Font()->SetColor(clWindowText);
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(0, 0, "W");
  EXPECT_GT(InkOf(surface, kBack).Count, 0);
  SetSysColor(COLOR_WINDOWTEXT, clWhite);
  // Clears the first W so that every pixel checked next comes from the second TextOut.
  surface.FillRect(surface.Bounds(), kBack);
  canvas.TextOut(0, 0, "W");
  // With bilevel text, every glyph pixel is the new clWindowText value, white.
  for (std::uint32_t p : surface.Pixels()) ASSERT_TRUE(p == kBack || p == kWhite);
  EXPECT_GT(InkOf(surface, kBack).Count, 0);
}

// ---------------------------------------------------------------------------------------------
// Text

class CanvasTextTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // Rebinds the fixture's canvas from the small surface to the larger one, at an offset origin,
    // so that text tests also check the shift.
    canvas.Bind(&big, {4, 3}, big.Bounds());
    canvas.Font()->SetName("Arial");
    canvas.Font()->SetHeight(-20);
    canvas.Font()->SetColor(clBlack);
    canvas.Brush()->SetColor(clWhite);
  }
  // The same text drawn straight onto a surface, where the canvas would put it.
  Surface Expected(int x, int y, const AnsiString& text) {
    Surface s(big.Width(), big.Height(), kBack);
    DrawText(s, x + 4, y + 3, text, *canvas.Font(), kBlack);
    return s;
  }

  Surface big{90, 40, kBack};
};

TEST_F(CanvasTextTest, TextOutWithAClearBrushChangesOnlyGlyphPixels) {
  canvas.Brush()->SetStyle(bsClear);
  canvas.TextOut(2, 1, "Wave");
  EXPECT_EQ(big, Expected(2, 1, "Wave"));
  // TextOut moves the pen right by the text's width and leaves y as it was.
  EXPECT_EQ(canvas.PenPos(), (TPoint{2 + canvas.TextWidth("Wave"), 1}));
}

TEST_F(CanvasTextTest, TextOutWithASolidBrushFillsTheCells) {
  canvas.TextOut(2, 1, "Wave");
  // The text cells in surface coordinates: the text's box at (2, 1), shifted by the origin.
  TRect cells = Rect(2, 1, 2 + canvas.TextWidth("Wave"), 1 + canvas.TextHeight("Wave")).Offset(4, 3);
  Surface expected = Expected(2, 1, "Wave");
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) {
      // Glyph pixels are black; other pixels are white inside the cells, where the solid brush
      // filled, and background outside them.
      std::uint32_t want = expected.Pixel(x, y) == kBlack ? kBlack : cells.Contains(x, y) ? kWhite : kBack;
      // ASSERT stops at the first wrong pixel and prints the surface as a picture.
      ASSERT_EQ(big.Pixel(x, y), want) << x << "," << y << Picture(big, kBack, kBlack);
    }
}

TEST_F(CanvasTextTest, TextRectChangesNothingOutsideRectAndClip) {
  // The rect cuts the text on every side; the canvas clip cuts the rect on the right.
  const TRect rect = Rect(6, 8, 40, 16);
  const TRect clip = Rect(0, 0, 35, 40);
  // Trace: rect becomes (10, 11, 44, 19) in surface terms and the clip cuts it to (10, 11, 35,
  // 19); the text starts at surface (6, 4), left of and above it.
  const TRect visible = Intersect(rect.Offset(4, 3), clip);
  canvas.Bind(&big, {4, 3}, clip);
  // Both text modes are checked, so blended edge pixels must also stay inside the visible part.
  for (bool antialiased : {false, true}) {
    SetTextAntialiasing(antialiased);
    for (TBrushStyle style : {bsClear, bsSolid}) {
      big.FillRect(big.Bounds(), kBack);
      canvas.Brush()->SetStyle(style);
      canvas.TextRect(rect, 2, 1, "Wavy");

      // A solid brush fills all of what is visible of rect first; the text goes on top.
      Surface expected(big.Width(), big.Height(), kBack);
      if (style == bsSolid) expected.FillRect(visible, kWhite);
      // The expected text is cut to the visible part of rect, as the canvas should cut it.
      expected.SetClip(visible);
      DrawText(expected, 2 + 4, 1 + 3, "Wavy", *canvas.Font(), kBlack);
      // Requires enough ink that the equality below cannot pass on nothing drawn.
      EXPECT_GT(InkOf(big, kBack).Count, 20);
      EXPECT_EQ(big, expected) << "style " << style << " antialiased " << antialiased << Picture(big, kBack, kBlack);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Pictures

// A 3 x 2 picture painted through its own canvas: red, black, white over white, red, black.
class CanvasPictureTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    // 24-bit pixels hold red, black and white exactly, so they read back as the same pixels.
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(3, 2);
    const TColor colours[2][3] = {{clRed, clBlack, clWhite}, {clWhite, clRed, clBlack}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) picture.Canvas()->SetPixel(x, y, colours[y][x]);
  }
  TBitmap picture;
};

TEST_F(CanvasPictureTest, BitmapCanvasDrawsIntoTheBitmap) {
  // Reads the bitmap's own surface to show that its canvas wrote straight into it.
  EXPECT_EQ(Rows(picture.DrawSurface(), {{kRed, 'r'}, {kBlack, '#'}, {kWhite, 'H'}}), (Lines{"r#H", "Hr#"}));
}

TEST_F(CanvasPictureTest, DrawCopiesThroughOriginAndClip) {
  canvas.Bind(&surface, {2, 1}, Rect(2, 1, 6, 8));
  // Lands in full at surface (2, 1), inside the clip columns 2 to 5.
  canvas.Draw(0, 0, &picture);
  // Lands at surface (4, 5); column 6 is outside the clip, so only two columns of each row show.
  canvas.Draw(2, 4, &picture);
  EXPECT_EQ(Pixels(), (Lines{
                          "..........",
                          "..r#H.....",
                          "..Hr#.....",
                          "..........",
                          "..........",
                          "....r#....",
                          "....Hr....",
                          "..........",
                      }));
}

TEST_F(CanvasPictureTest, DrawKeyedLeavesTheKeyColourOut) {
  canvas.Bind(&surface, {1, 1}, surface.Bounds());
  // White pixels are skipped, so row 0 shows r# at columns 1 and 2, and row 1 shows r# shifted one
  // column right, past the white pixel.
  canvas.DrawKeyed(0, 0, picture, clWhite);
  EXPECT_EQ(Pixels(), (Lines{
                          "..........",
                          ".r#.......",
                          "..r#......",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                          "..........",
                      }));
}

TEST_F(CanvasPictureTest, StretchDrawRepeatsRowsAndColumns) {
  canvas.Bind(&surface, {1, 1}, surface.Bounds());
  // Doubling 3 x 2 to 6 x 4 turns each picture pixel into a 2 x 2 block.
  canvas.StretchDraw(Rect(0, 0, 6, 4), &picture);
  EXPECT_EQ(Pixels(), (Lines{
                          "..........",
                          ".rr##HH...",
                          ".rr##HH...",
                          ".HHrr##...",
                          ".HHrr##...",
                          "..........",
                          "..........",
                          "..........",
                      }));
}

TEST_F(CanvasPictureTest, NoPictureDrawsNothing) {
  TBitmap empty;
  // A null pointer and an empty bitmap are both accepted and draw nothing.
  canvas.Draw(0, 0, nullptr);
  canvas.Draw(0, 0, &empty);
  canvas.StretchDraw(surface.Bounds(), nullptr);
  canvas.StretchDraw(surface.Bounds(), &empty);
  // DrawKeyed takes a reference, so only the empty case applies, here with no key colour.
  canvas.DrawKeyed(0, 0, empty, clNone);
  EXPECT_EQ(InkOf(surface, kBack).Count, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Deferred fills

// Random drawing through two canvases on two copies of one surface, one writing every fill at
// once and one deferring them: whatever is read along the way and what the surfaces hold at
// the end are the same, but where the deferring canvas was told opaque drawing would cover
// (there both get that drawing afterwards).
TEST(DeferredFills, DrawExactlyAsFillsWrittenAtOnce) {
  constexpr int kW = 40, kH = 30;
  const TPoint origin{2, 1};
  // In surface coordinates, inside the 40 x 30 surface, so some drawing is cut by the clip and
  // some by the surface edge.
  const TRect clip{3, 2, 37, 27};
  // Two of these are system colours, so deferred fills must resolve them the same way as immediate
  // ones.
  const TColor colours[] = {clRed, clBlue, clWhite, clBtnFace, clBtnShadow};
  TBitmap picture, keyed;
  picture.SetSize(7, 5);
  keyed.SetSize(6, 6);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) picture.Handle()->Row(y)[x] = 0x010203u * static_cast<std::uint32_t>(x + 7 * y + 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) keyed.Handle()->Row(y)[x] = (x + y) % 3 == 0 ? kWhite : 0x00A0B0u + x;

  // A fixed seed makes every run draw the same rounds, so a failing round number repeats.
  std::uint32_t state = 12345;
  auto next = [&](int n) {
    state = state * 1664525u + 1013904223u;
    // Drops the low 8 bits, whose patterns repeat quickly in this kind of generator, before
    // reducing to 0 through n - 1.
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(n));
  };
  auto anyRect = [&] {
    const int l = next(kW + 6) - 6, t = next(kH + 6) - 6;
    // Left and top run from -6 to the far edge, width from 0 to 29 and height from 0 to 19, so
    // rects may be empty, start off the surface or run past it.
    return Rect(l, t, l + next(30), t + next(20));
  };

  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Surface now(kW, kH), later(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) now.Row(y)[x] = later.Row(y)[x] = 0x9000u + static_cast<std::uint32_t>(x * 31 + y);
    TCanvas immediate, deferred;
    immediate.Bind(&now, origin, clip);
    deferred.Bind(&later, origin, clip, TCanvas::FillTiming::Deferred);
    std::vector<TRect> holes;
    // Zero to two rects where the deferring canvas may leave its held fills unwritten; the
    // immediate canvas is never told of them.
    for (int h = next(3); h > 0; --h) {
      holes.push_back(anyRect());
      deferred.WillBeCovered(holes.back());
    }
    // Takes surface coordinates.
    auto inHole = [&](int sx, int sy) {
      return std::any_of(holes.begin(), holes.end(), [&](const TRect& r) { return r.Contains(sx, sy); });
    };
    // Lines and fills come most often, so that many are held at once.
    for (int op = 0; op < 60; ++op) {
      // Kinds 0 to 3 are fills, with kind 0 using a clear brush; 4 to 6 are straight lines, 7 a
      // slanted one, 8 to 10 pictures, 11 text and 12 a single pixel.
      const int kind = next(13);
      const TColor colour = colours[next(5)];
      const int x = next(kW + 8) - 8, y = next(kH + 8) - 8;
      // Both canvases get identical brush and pen state before each operation.
      for (TCanvas* c : {&immediate, &deferred}) {
        c->Brush()->SetStyle(kind == 0 ? bsClear : bsSolid);
        c->Brush()->SetColor(colour);
        c->Pen()->SetColor(colour);
      }
      // These values are drawn once, before the switch, so both canvases get the same arguments.
      const TRect r = anyRect();
      // From -12 to 12, so lines run in either direction, and a zero length draws nothing.
      const int length = next(25) - 12;
      const bool across = next(2) == 0;
      for (TCanvas* c : {&immediate, &deferred}) switch (kind) {
          case 0:
          case 1:
          case 2:
          case 3:
            c->FillRect(r);
            break;
          case 4:
          case 5:
          case 6:  // a horizontal or vertical line
            c->MoveTo(x, y);
            c->LineTo(across ? x + length : x, across ? y : y + length);
            break;
          case 7:
            c->MoveTo(x, y);
            c->LineTo(x + length, y + length / 2);
            break;
          case 8:
            c->Draw(x, y, &picture);
            break;
          case 9:
            c->StretchDraw(r, &picture);
            break;
          case 10:
            c->DrawKeyed(x, y, keyed, clWhite);
            break;
          case 11:
            c->TextOut(x, y, "Ab");
            break;
          default:
            c->SetPixel(x, y, colour);
            break;
        }
      // A read now and then: it writes what the deferring canvas holds.
      const int px = next(kW) - origin.X, py = next(kH) - origin.Y;
      // next(15) is drawn on every operation, so reads do not shift the random sequence; points in
      // a hole are skipped because the deferring canvas need not have written them.
      if (next(15) == 0 && !inHole(px + origin.X, py + origin.Y)) {
        ASSERT_EQ(immediate.Pixel(px, py), deferred.Pixel(px, py)) << "op " << op;
      }
    }
    // The surfaces are compared after this, so unbinding the deferring canvas must leave every
    // fill it still holds written.
    immediate.Unbind();
    deferred.Unbind();
    // Both surfaces get the same paint over each hole inside the clip, covering the pixels the
    // deferring canvas was allowed to skip.
    for (const TRect& hole : holes) {
      now.SetClip(Intersect(hole, clip));
      now.FillRect(hole, 0x777777);
      later.SetClip(Intersect(hole, clip));
      later.FillRect(hole, 0x777777);
    }
    // ASSERT ends the test at the first differing round.
    ASSERT_EQ(now, later);
  }
}
