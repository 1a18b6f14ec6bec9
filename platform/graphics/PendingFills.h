#pragma once
// Solid rectangles drawn but not written yet, oldest first. Whatever opaque drawing comes
// after one — a copy about to land, or a later solid rectangle — takes its pixels out of it,
// and Flush writes what is left of each, in the order they were drawn. So a fill or a frame
// line that pictures or later lines cover costs nothing, and each pixel is written once.
// Holes are parts of the surface that opaque drawing covers once the paint is done (the
// opaque children of a control): nothing need be written there at all.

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

  void AddHole(const TRect& rect);
  void ClearHoles() { FHoles.clear(); }
  // Calls write(piece) for disjoint pieces that together make rect less the holes.
  template <class Write>
  void Outside(const TRect& rect, Write write) const {
    OutsideFrom(rect, 0, write);
  }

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

  template <class Write>
  void OutsideFrom(const TRect& rect, std::size_t from, Write& write) const {
    for (; from < FHoles.size(); ++from) {
      const TRect& hole = FHoles[from];
      const TRect in = Intersect(rect, hole);
      if (in.IsEmpty()) continue;
      // What lies above, below, left and right of the hole.
      for (const TRect& piece :
           {TRect{rect.Left, rect.Top, rect.Right, in.Top}, TRect{rect.Left, in.Bottom, rect.Right, rect.Bottom},
            TRect{rect.Left, in.Top, in.Left, in.Bottom}, TRect{in.Right, in.Top, rect.Right, in.Bottom}})
        if (!piece.IsEmpty()) OutsideFrom(piece, from + 1, write);
      return;
    }
    write(rect);
  }

  Surface* FTarget = nullptr;
  std::vector<TRect> FHoles;
  // Fills are kept for their bands' storage; the first FCount are held.
  std::vector<Fill> FFills;
  std::size_t FCount = 0;
};
