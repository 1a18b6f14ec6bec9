#pragma once
// Solid rectangles drawn but not written yet, oldest first. Whatever opaque drawing comes
// after one — a copy about to land, or a later solid rectangle — takes its pixels out of it,
// and Flush writes what is left of each, in the order they were drawn. So a fill or a frame
// line that pictures or later lines cover costs nothing, and each pixel is written once.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Surface.h"
#include "Types.h"

class PendingFills {
 public:
  // rect lies inside target's bounds, and target is the one of the rectangles already held.
  void Add(Surface& target, const TRect& rect, std::uint32_t pixel);
  // Opaque drawing is about to write every pixel of rect.
  void Cover(const TRect& rect);
  // Writes what is left of every rectangle held, then holds none.
  void Flush();

 private:
  // Rows Top .. Bottom - 1 of a rectangle, covered on the same columns Left .. Right - 1
  // (none when Left == Right).
  struct Band {
    int Top = 0;
    int Bottom = 0;
    int Left = 0;
    int Right = 0;
  };
  // One rectangle and what has covered it, as bands from its top row to its bottom row.
  struct Fill {
    TRect Rect;
    std::uint32_t Pixel = 0;
    std::vector<Band> Bands;
    bool Covered() const;
  };
  // Whether covering rect would leave fill covered on two separate pieces of some row.
  bool Splits(const Fill& fill, const TRect& rect) const;
  // Returns whether nothing is left of fill.
  bool CoverFill(Fill& fill, const TRect& rect);
  void SplitAt(Fill& fill, int row);
  void WriteUncovered(const Fill& fill, const Band& band);

  Surface* FTarget = nullptr;
  // Fills are kept for their bands' storage; the first FCount are held.
  std::vector<Fill> FFills;
  std::size_t FCount = 0;
};
