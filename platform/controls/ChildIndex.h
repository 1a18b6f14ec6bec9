#pragma once
// Which of a container's children lie under a point, found without looking at the children
// elsewhere: the pointer's every move asks it, of each container down to the control under it.

#include <cstdint>
#include <vector>

#include "Types.h"

class TChildIndex {
 public:
  // The children's bounds changed, or children came or went: built again at the next lookup.
  void Clear() { FBuilt = false; }
  bool Built() const { return FBuilt; }
  // Child i's bounds in its parent's client area, in z-order (the last on top). Edges in 64
  // bits: a child near the ends of int reaches past them.
  struct TBounds {
    std::int64_t Left, Top, Right, Bottom;
  };
  void Build(std::vector<TBounds> bounds);
  // The topmost child whose bounds hold p and that accept(i) takes; -1 for none.
  template <class Accept>
  int TopmostAt(TPoint p, Accept&& accept) const;

 private:
  bool Holds(int i, TPoint p) const {
    const TBounds& b = FBounds[static_cast<std::size_t>(i)];
    return p.X >= b.Left && p.X < b.Right && p.Y >= b.Top && p.Y < b.Bottom;
  }
  // The cell's children, ascending; an empty list outside the grid.
  const std::vector<int>& CellAt(TPoint p) const;

  bool FBuilt = false;
  std::vector<TBounds> FBounds;
  // A grid of cells over what the children cover, each with the children that reach into it;
  // a child that covers much of the grid is listed once, among the large ones, instead.
  TBounds FArea{};
  std::int64_t FCellWidth = 1, FCellHeight = 1;
  int FColumns = 0, FRows = 0;
  std::vector<std::vector<int>> FCells;
  std::vector<int> FLarge;
};

template <class Accept>
int TChildIndex::TopmostAt(TPoint p, Accept&& accept) const {
  const std::vector<int>& cell = CellAt(p);
  // Both lists ascend: the higher index of the two is nearer the top.
  auto c = cell.rbegin();
  auto l = FLarge.rbegin();
  while (c != cell.rend() || l != FLarge.rend()) {
    int i;
    if (l == FLarge.rend() || (c != cell.rend() && *c > *l))
      i = *c++;
    else
      i = *l++;
    if (Holds(i, p) && accept(i)) return i;
  }
  return -1;
}
