#include "RoundRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

std::uint64_t SquareRootDown(std::uint64_t n) {
  auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
  while (r > 0 && r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

// How far in from the box's left edge row k (0 at the top) of a w × h ellipse begins, or -1
// when the row holds no pixel. In units of half a pixel around the centre, a pixel's centre
// lies dx and dy away, and is inside when dx² h² + dy² w² <= w² h²; 128 bits hold that for
// every int size.
std::int64_t EllipseIndent(std::int64_t w, std::int64_t h, std::int64_t k) {
  using Wide = unsigned __int128;
  const std::int64_t dy = 2 * k + 1 - h;
  const Wide room = Wide(w) * Wide(w) * (Wide(h) * Wide(h) - Wide(dy * dy));
  auto dx = static_cast<std::int64_t>(SquareRootDown(static_cast<std::uint64_t>(room / (Wide(h) * Wide(h)))));
  // dx has the parity of w + 1: pixel centres lie on odd half-steps when w is even.
  if ((dx + w + 1) % 2 != 0) --dx;
  if (dx < 0) return -1;
  return (w - 1 - dx) / 2;
}

std::int64_t Extent(int from, int to) { return std::max<std::int64_t>(std::int64_t(to) - from, 0); }

}  // namespace

RoundRows::RoundRows(const TRect& box, int cornerWidth, int cornerHeight)
    : FBox(box),
      FCornerWidth(static_cast<int>(std::clamp<std::int64_t>(cornerWidth, 0, Extent(box.Left, box.Right)))),
      FCornerHeight(static_cast<int>(std::clamp<std::int64_t>(cornerHeight, 0, Extent(box.Top, box.Bottom)))) {
  if (FCornerWidth == 0 || FCornerHeight == 0) FCornerWidth = FCornerHeight = 0;
}

RowRun RoundRows::Covered(int y) const {
  if (y < FBox.Top || y >= FBox.Bottom || FBox.Left >= FBox.Right) return {};
  // Rows mirror about the middle; the corner ellipse's upper half rounds the top rows.
  const std::int64_t k = std::min<std::int64_t>(std::int64_t(y) - FBox.Top, std::int64_t(FBox.Bottom) - 1 - y);
  if (k >= FCornerHeight / 2) return {FBox.Left, FBox.Right - 1};
  const std::int64_t indent = EllipseIndent(FCornerWidth, FCornerHeight, k);
  if (indent < 0) return {};
  return {static_cast<int>(FBox.Left + indent), static_cast<int>(FBox.Right - 1 - indent)};
}

RowRun RoundRows::Inside(int y) const {
  const RowRun row = Covered(y);
  if (row.Empty() || y == FBox.Top || y == FBox.Bottom - 1) return {};
  // An empty neighbour, {0, -1}, leaves nothing inside: no run lies in both 0.. and ..-1.
  const RowRun above = Covered(y - 1), below = Covered(y + 1);
  return {std::max({row.First + 1, above.First, below.First}), std::min({row.Last - 1, above.Last, below.Last})};
}
