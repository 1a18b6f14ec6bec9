// Raster operations of Surface, read back pixel by pixel: fills, lines, opaque, keyed and
// scaled copies, at the edges of the surface and under clipping.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "Ink.h"
#include "Png.h"
#include "SamePixels.h"
#include "Surface.h"

namespace {

constexpr std::uint32_t kBack = 0x101010;
constexpr std::uint32_t kInk = 0xFFEE00;
constexpr std::uint32_t kKey = 0xFF00FF;

using Drawn = std::vector<std::string>;

Drawn Letters(const Surface& s) { return Rows(s, {{kBack, '.'}, {kInk, '#'}}); }

// A source whose every pixel says where it came from: its column in the low byte, its row in
// the next (for pictures narrower than 256).
Surface Numbered(int w, int h) {
  Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s.SetPixel(x, y, static_cast<std::uint32_t>(x | y << 8 | 0x400000));
  return s;
}

}  // namespace

TEST(SurfaceFill, FillsTheRectangleInsideTheClipExactly) {
  struct Case {
    TRect rect, clip, painted;
  } cases[] = {
      {{1, 1, 4, 3}, {0, 0, 6, 5}, {1, 1, 4, 3}},
      {{-3, -2, 2, 1}, {0, 0, 6, 5}, {0, 0, 2, 1}},
      {{4, 3, 99, 99}, {0, 0, 6, 5}, {4, 3, 6, 5}},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {2, 1, 5, 3}, {2, 1, 5, 3}},
      {{0, 0, 6, 5}, {1, 1, 1, 4}, {}},  // empty clip
      {{3, 1, 3, 4}, {0, 0, 6, 5}, {}},  // width 0
      {{3, 4, 5, 1}, {0, 0, 6, 5}, {}},  // negative height
      {{7, 0, 9, 5}, {0, 0, 6, 5}, {}},  // right of the surface
  };
  for (const Case& c : cases) {
    Surface s(6, 5, kBack);
    s.SetClip(c.clip);
    s.FillRect(c.rect, kInk);
    Ink ink = InkOf(s, kBack);
    EXPECT_EQ(ink.Box, c.painted) << "rect " << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << ","
                                  << c.rect.Bottom;
    EXPECT_EQ(ink.Count, c.painted.IsEmpty() ? 0 : c.painted.Width() * c.painted.Height());
  }
}

TEST(SurfaceLine, DrawsFromTheStartUpToButNotIncludingTheEnd) {
  struct Case {
    int x0, y0, x1, y1;
    Drawn expected;
  } cases[] = {
      {1, 1, 5, 1, {"......", ".####.", "......", "......"}},
      {5, 2, 1, 2, {"......", "......", "..####", "......"}},  // leftwards: x1 itself is left out
      {0, 0, 0, 3, {"#.....", "#.....", "#.....", "......"}},
      {3, 3, 3, 0, {"......", "...#..", "...#..", "...#.."}},
      {0, 0, 3, 3, {"#.....", ".#....", "..#...", "......"}},
      {4, 0, 1, 3, {"....#.", "...#..", "..#...", "......"}},
      {0, 0, 5, 2, {"##....", "..##..", "....#.", "......"}},
      {5, 2, 0, 0, {".#....", "..##..", "....##", "......"}},
      {0, 3, 2, 0, {"......", ".#....", ".#....", "#....."}},  // steep, upwards
      {2, 2, 2, 2, {"......", "......", "......", "......"}},  // a single point draws nothing
      {-2, 1, 3, 1, {"......", "###...", "......", "......"}},
      {-100, 2, 100, 2, {"......", "......", "######", "......"}},
      {2, -5, 2, 9, {"..#...", "..#...", "..#...", "..#..."}},
      {-1000000, -1000000, 1000000, 1000000, {"#.....", ".#....", "..#...", "...#.."}},
      {INT_MIN, 1, INT_MAX, 1, {"......", "######", "......", "......"}},
      {8, 0, 12, 4, {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Surface s(6, 4, kBack);
    s.Line(c.x0, c.y0, c.x1, c.y1, kInk);
    EXPECT_EQ(Letters(s), c.expected) << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")";
  }
}

TEST(SurfaceLine, ClippingKeepsExactlyThePixelsOfTheUnclippedLine) {
  // Lines run far outside a small clip; inside it they must put down the same pixels as on
  // a surface big enough to hold them whole, and nothing outside it.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> coordinate(20, 140);
  const TRect clip{73, 69, 89, 81};
  Surface whole(160, 160), clipped(160, 160), expected(160, 160);
  for (int i = 0; i < 400; ++i) {
    int x0 = coordinate(random), y0 = coordinate(random), x1 = coordinate(random), y1 = coordinate(random);
    for (Surface* s : {&whole, &clipped, &expected}) {
      s->ResetClip();
      s->FillRect(s->Bounds(), kBack);
    }
    whole.Line(x0, y0, x1, y1, kInk);
    clipped.SetClip(clip);
    clipped.Line(x0, y0, x1, y1, kInk);
    for (int y = clip.Top; y < clip.Bottom; ++y)
      for (int x = clip.Left; x < clip.Right; ++x) expected.SetPixel(x, y, whole.Pixel(x, y));
    if (clipped.Pixels() != expected.Pixels()) {
      ASSERT_TRUE(SamePixels(clipped, expected, "clipped-line"))
          << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
  }
}

TEST(SurfaceLine, LongLinesHaveTheLengthOfTheirMajorAxis) {
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {{0, 0, 37, 11}, {37, 11, 0, 0}, {3, 40, 9, 1}, {40, 5, 0, 30}, {0, 0, 20, 20}};
  for (const Case& c : cases) {
    Surface s(48, 48, kBack);
    s.Line(c.x0, c.y0, c.x1, c.y1, kInk);
    Ink ink = InkOf(s, kBack);
    EXPECT_EQ(ink.Count, std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
    EXPECT_EQ(s.Pixel(c.x0, c.y0), kInk);
    EXPECT_EQ(s.Pixel(c.x1, c.y1), kBack);
  }
}

namespace {

struct Placed {
  int x, y;
  TRect clip;
};

// Positions for a 3 x 2 picture on a 6 x 5 surface: inside, across every edge and corner,
// fully outside, and under a clip.
const Placed kPlacements[] = {
    {1, 1, {0, 0, 6, 5}},
    {0, 0, {0, 0, 6, 5}},
    {3, 3, {0, 0, 6, 5}},
    {-1, 2, {0, 0, 6, 5}},
    {4, -1, {0, 0, 6, 5}},
    {-2, -1, {0, 0, 6, 5}},
    {5, 4, {0, 0, 6, 5}},
    {6, 0, {0, 0, 6, 5}},
    {0, -2, {0, 0, 6, 5}},
    {1, 1, {2, 2, 4, 3}},
    {-1, 0, {1, 0, 6, 1}},
    {INT_MAX, 0, {0, 0, 6, 5}},
    {INT_MIN, INT_MIN, {0, 0, 6, 5}},
};

// What copying src to (x, y) gives on a surface of kBack, pixel by pixel, keyed or not.
Surface ExpectedCopy(const Surface& src, const Placed& p, bool keyed) {
  Surface out(6, 5, kBack);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) {
      long long sx = static_cast<long long>(x) - p.x, sy = static_cast<long long>(y) - p.y;
      if (!p.clip.Contains(x, y) || sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
      std::uint32_t pixel = src.Pixel(static_cast<int>(sx), static_cast<int>(sy));
      if (!keyed || pixel != kKey) out.SetPixel(x, y, pixel);
    }
  return out;
}

}  // namespace

TEST(SurfaceCopy, PlacesThePictureAndClipsItAtEveryEdge) {
  const Surface src = Numbered(3, 2);
  for (const Placed& p : kPlacements) {
    Surface s(6, 5, kBack);
    s.SetClip(p.clip);
    s.Copy(src, p.x, p.y);
    EXPECT_TRUE(SamePixels(s, ExpectedCopy(src, p, false), "copy")) << "at " << p.x << ", " << p.y;
  }
}

TEST(SurfaceCopy, KeyedCopyKeepsTheTargetWhereThePictureHasTheKey) {
  Surface src = Numbered(3, 2);
  src.SetPixel(0, 0, kKey);
  src.SetPixel(2, 0, kKey);
  src.SetPixel(1, 1, kKey);
  for (const Placed& p : kPlacements) {
    Surface s(6, 5, kBack);
    s.SetClip(p.clip);
    s.CopyKeyed(src, p.x, p.y, kKey);
    EXPECT_TRUE(SamePixels(s, ExpectedCopy(src, p, true), "keyed")) << "at " << p.x << ", " << p.y;
  }
  Surface all(2, 2, kKey), s(6, 5, kBack);
  s.CopyKeyed(all, 1, 1, kKey);
  EXPECT_EQ(InkOf(s, kBack).Count, 0) << "a picture all of the key colour leaves the target as it was";
}

TEST(SurfaceCopy, CopyOntoItselfMovesTheOverlappingPixelsIntact) {
  const Surface original = Numbered(6, 5);
  for (TPoint to : {TPoint{1, 1}, TPoint{-1, -2}, TPoint{2, -1}, TPoint{-2, 1}}) {
    Surface moved = original;
    moved.Copy(moved, to.X, to.Y);
    Surface expected = original;
    expected.Copy(Surface(original), to.X, to.Y);
    EXPECT_TRUE(SamePixels(moved, expected, "self-copy")) << "to " << to.X << ", " << to.Y;
  }
}

namespace {

// The source columns (or rows) the destination takes, read back from a numbered source.
std::vector<int> SourceColumns(const Surface& s, int y, int from, int to) {
  std::vector<int> columns;
  for (int x = from; x < to; ++x) columns.push_back(static_cast<int>(s.Pixel(x, y) & 0xFF));
  return columns;
}

std::vector<int> SourceRows(const Surface& s, int x, int from, int to) {
  std::vector<int> rows;
  for (int y = from; y < to; ++y) rows.push_back(static_cast<int>((s.Pixel(x, y) >> 8) & 0xFF));
  return rows;
}

}  // namespace

TEST(SurfaceScaled, EachDestinationColumnAndRowTakesTheSourceUnderItsCentre) {
  struct Case {
    int source, destination;
    std::vector<int> taken;
  } cases[] = {
      {4, 4, {0, 1, 2, 3}},
      {5, 4, {0, 1, 3, 4}},  // shrinking by one keeps the first and the last
      {4, 8, {0, 0, 1, 1, 2, 2, 3, 3}},
      {3, 7, {0, 0, 1, 1, 1, 2, 2}},
      {8, 3, {1, 4, 6}},
      {1, 3, {0, 0, 0}},
      {3, 1, {1}},
  };
  for (const Case& c : cases) {
    // Columns scale by c, rows by the same numbers, so both axes are checked at once.
    Surface s(12, 12, kBack);
    s.CopyScaled(Numbered(c.source, c.source), {2, 3, 2 + c.destination, 3 + c.destination});
    EXPECT_EQ(InkOf(s, kBack).Box, (TRect{2, 3, 2 + c.destination, 3 + c.destination}));
    for (int i = 0; i < c.destination; ++i) {
      EXPECT_EQ(SourceColumns(s, 3 + i, 2, 2 + c.destination), c.taken) << c.source << " to " << c.destination;
      EXPECT_EQ(SourceRows(s, 2 + i, 3, 3 + c.destination), c.taken) << c.source << " to " << c.destination;
    }
  }
}

TEST(SurfaceScaled, ClippingCutsTheScaledPictureWithoutShiftingIt) {
  const Surface src = Numbered(7, 5);
  const TRect destinations[] = {{-3, -2, 9, 6}, {2, 1, 15, 14}, {-20, 3, 4, 40}, {1, 1, 4, 3}};
  const TRect clips[] = {{0, 0, 12, 10}, {3, 2, 7, 9}, {0, 4, 12, 5}, {11, 0, 12, 10}};
  for (const TRect& dst : destinations)
    for (const TRect& clip : clips) {
      // The whole destination, drawn unclipped on a surface that holds it, offset by 20.
      Surface whole(60, 60, kBack);
      whole.CopyScaled(src, dst.Offset(20, 20));
      Surface expected(12, 10, kBack);
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
          if (clip.Contains(x, y)) expected.SetPixel(x, y, whole.Pixel(x + 20, y + 20));
      Surface s(12, 10, kBack);
      s.SetClip(clip);
      s.CopyScaled(src, dst);
      EXPECT_TRUE(SamePixels(s, expected, "scaled-clip"))
          << "dst " << dst.Left << "," << dst.Top << "," << dst.Right << "," << dst.Bottom;
    }
}

TEST(SurfaceScaled, HugeDestinationsMapColumnsWithoutOverflow) {
  // Destination column j of a rectangle two billion wide: source (2j + 1) * sw / (2 * dw).
  const int sw = 1000;
  const TRect dst{-1000000000, 0, 1000000000, 2};
  Surface s(5, 2, kBack);
  s.CopyScaled(Numbered(sw, 1), dst);
  for (int x = 0; x < 5; ++x) {
    __int128 j = static_cast<__int128>(x) - dst.Left;
    int expected = static_cast<int>((2 * j + 1) * sw / (2 * (static_cast<__int128>(dst.Right) - dst.Left)));
    EXPECT_EQ(static_cast<int>(s.Pixel(x, 0) & 0xFFFF), expected) << "column " << x;
  }
}

TEST(SurfaceScaled, EmptyRectanglesAndPicturesDrawNothing) {
  const TRect empties[] = {{2, 2, 2, 6}, {2, 2, 6, 2}, {5, 2, 1, 6}, {1, 6, 5, 2}, {INT_MAX, 0, INT_MIN, 5}};
  for (const TRect& r : empties) {
    Surface s(8, 8, kBack);
    s.CopyScaled(Numbered(3, 3), r);
    EXPECT_EQ(InkOf(s, kBack).Count, 0);
  }
  Surface s(8, 8, kBack);
  s.CopyScaled(Surface(), {0, 0, 8, 8});
  EXPECT_EQ(InkOf(s, kBack).Count, 0);
}

TEST(SurfacePng, WritesAndReadsBackEveryPixel) {
  const std::string path = ::testing::TempDir() + "mrv-surface-png.png";
  Surface s(37, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 37; ++x) s.SetPixel(x, y, (0x010203u * static_cast<std::uint32_t>(x + 40 * y)) & 0xFFFFFF);
  WritePng(s, path);
  EXPECT_EQ(ReadPng(path), s);
  std::remove(path.c_str());

  EXPECT_THROW(WritePng(s, ::testing::TempDir() + "no-such-folder/out.png"), EFOpenError);
  EXPECT_THROW(WritePng(Surface(), path), EInvalidGraphic);
  EXPECT_THROW(ReadPng(MRV_TEST_DATA "/bmpsuite/g/pal8.bmp"), EInvalidGraphic) << "not a PNG";
}
