/*
 * Builds a uniform grid over the union of the children's non-empty bounds, so that a point lookup
 * checks one cell's children plus the few large ones. Build replaces everything, and Clear only
 * marks the index stale until the next Build.
 */
#include "ChildIndex.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A few hundred cells at most: a grid finer than the children it holds buys nothing.
constexpr int kMaxCellsPerSide = 64;

const std::vector<int> kNoChildren;

}  // namespace

void TChildIndex::Build(std::vector<TBounds> bounds) {
  FBounds = std::move(bounds);
  FCells.clear();
  FLarge.clear();
  FBuilt = true;
  // The area starts inverted so that the first non-empty child sets every edge; with none, Right
  // stays below Left and no grid is made.
  FArea = {INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const TBounds& b : FBounds) {
    if (b.Right <= b.Left || b.Bottom <= b.Top) continue;
    FArea = {std::min(FArea.Left, b.Left), std::min(FArea.Top, b.Top), std::max(FArea.Right, b.Right),
             std::max(FArea.Bottom, b.Bottom)};
  }
  if (FArea.Right <= FArea.Left) {
    FColumns = FRows = 0;
    return;
  }
  // There is about one cell per child: 10 children give a 4 by 4 grid, and the side is capped at
  // 64.
  const int side = std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(FBounds.size())))), 1,
                              kMaxCellsPerSide);
  FColumns = FRows = side;
  // The size is rounded up so the cells cover the whole area: a width of 101 over 4 cells gives
  // 26.
  FCellWidth = (FArea.Right - FArea.Left + side - 1) / side;
  FCellHeight = (FArea.Bottom - FArea.Top + side - 1) / side;
  FCells.resize(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  // A child spanning at least a quarter of the cells, and at least 4, is listed once in FLarge
  // instead.
  const std::int64_t largeFrom = std::max<std::int64_t>(4, std::int64_t{side} * side / 4);
  for (int i = 0; i < static_cast<int>(FBounds.size()); ++i) {
    const TBounds& b = FBounds[static_cast<std::size_t>(i)];
    if (b.Right <= b.Left || b.Bottom <= b.Top) continue;
    // Right - 1 and Bottom - 1 because edges are exclusive, so a child ending on a cell boundary
    // stays out of the next cell.
    const std::int64_t c0 = (b.Left - FArea.Left) / FCellWidth, c1 = (b.Right - 1 - FArea.Left) / FCellWidth;
    const std::int64_t r0 = (b.Top - FArea.Top) / FCellHeight, r1 = (b.Bottom - 1 - FArea.Top) / FCellHeight;
    if ((c1 - c0 + 1) * (r1 - r0 + 1) >= largeFrom) {
      FLarge.push_back(i);
      continue;
    }
    for (std::int64_t r = r0; r <= r1; ++r)
      for (std::int64_t c = c0; c <= c1; ++c) FCells[static_cast<std::size_t>(r * side + c)].push_back(i);
  }
}

const std::vector<int>& TChildIndex::CellAt(TPoint p) const {
  if (FColumns == 0 || p.X < FArea.Left || p.X >= FArea.Right || p.Y < FArea.Top || p.Y >= FArea.Bottom)
    return kNoChildren;
  const std::int64_t c = (p.X - FArea.Left) / FCellWidth, r = (p.Y - FArea.Top) / FCellHeight;
  return FCells[static_cast<std::size_t>(r * FColumns + c)];
}
