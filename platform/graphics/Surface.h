#pragma once
// A 32-bit pixel buffer (one uint32_t 0x00RRGGBB per pixel, rows top-down) with a clip
// rectangle, and the raster operations every painter needs. Every operation is clipped.

#include <cassert>
#include <cstdint>
#include <vector>

#include "Types.h"

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, std::uint32_t fill = 0);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
  TRect Bounds() const { return {0, 0, FWidth, FHeight}; }

  // Unclipped: the caller keeps inside the bounds, which debug builds assert.
  std::uint32_t* Row(int y) {
    assert(y >= 0 && y < FHeight && "Surface::Row outside the surface");
    return FPixels.data() + static_cast<std::size_t>(y) * FWidth;
  }
  const std::uint32_t* Row(int y) const {
    assert(y >= 0 && y < FHeight && "Surface::Row outside the surface");
    return FPixels.data() + static_cast<std::size_t>(y) * FWidth;
  }
  std::uint32_t Pixel(int x, int y) const {
    assert(x >= 0 && x < FWidth && "Surface::Pixel outside the surface");
    return Row(y)[x];
  }
  void SetPixel(int x, int y, std::uint32_t pixel);  // clipped
  const std::vector<std::uint32_t>& Pixels() const { return FPixels; }

  // The clip is always inside the bounds; SetClip intersects with them.
  const TRect& Clip() const { return FClip; }
  void SetClip(const TRect& clip);
  void ResetClip() { FClip = Bounds(); }

  void FillRect(const TRect& rect, std::uint32_t pixel);
  // The pixels of a horizontal or vertical line from (x0, y0) to (x1, y1), the end point
  // excluded, as a rectangle (empty for a line of no length); false for a slanted line.
  static bool StraightLine(int x0, int y0, int x1, int y1, TRect& pixels);
  // A 1-pixel line from (x0, y0) to (x1, y1), the end point excluded.
  void Line(int x0, int y0, int x1, int y1, std::uint32_t pixel);
  // The part of the clip that a width x height picture with its top-left pixel at (x, y)
  // lands on: what Copy and CopyKeyed of such a picture may change.
  TRect Placed(int width, int height, int x, int y) const;
  // The whole of src with its top-left pixel at (x, y).
  void Copy(const Surface& src, int x, int y);
  // As Copy, but where a source pixel equals key the target keeps its pixel.
  void CopyKeyed(const Surface& src, int x, int y, std::uint32_t key);
  // The whole of src scaled into dst (right and bottom exclusive) by dropping or repeating
  // rows and columns: destination column j takes source column (2j + 1) * sw / (2 * dw).
  void CopyScaled(const Surface& src, const TRect& dst);
  // As CopyScaled, but where a source pixel equals key the target keeps its pixel.
  void CopyScaledKeyed(const Surface& src, const TRect& dst, std::uint32_t key);
  // As CopyScaled for a source of pixels 0xAARRGGBB: each one blended over the target by its
  // opacity AA (straight, not premultiplied; 0 keeps the target's pixel, 255 replaces it).
  void BlendScaled(const Surface& src, const TRect& dst);

  friend bool operator==(const Surface& a, const Surface& b) {
    return a.FWidth == b.FWidth && a.FHeight == b.FHeight && a.FPixels == b.FPixels;
  }

 private:
  int FWidth = 0;
  int FHeight = 0;
  std::vector<std::uint32_t> FPixels;
  TRect FClip;
};
