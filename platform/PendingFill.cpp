#include "PendingFill.h"

#include <algorithm>

void PendingFill::Start(Surface& target, const TRect& rect, std::uint32_t pixel) {
  FTarget = &target;
  FRect = rect;
  FPixel = pixel;
  FCovered = false;
}

void PendingFill::Cover(const TRect& rect) {
  if (!FTarget) return;
  const TRect r = Intersect(rect, FRect);
  if (r.IsEmpty()) return;
  if (!FCovered) {
    FRows.assign(static_cast<std::size_t>(FRect.Height()), Span{});
    FCovered = true;
  }
  for (int y = r.Top; y < r.Bottom; ++y) {
    Span& row = FRows[static_cast<std::size_t>(y - FRect.Top)];
    if (row.Left == row.Right) {
      row = {r.Left, r.Right};
    } else if (r.Left <= row.Right && r.Right >= row.Left) {
      row = {std::min(row.Left, r.Left), std::max(row.Right, r.Right)};
    } else {
      // Two separate pieces of one row: this row's fill is written now, before the copy
      // lands, and the whole row counts as done.
      FillUncovered(y, y + 1, row);
      row = {FRect.Left, FRect.Right};
    }
  }
}

void PendingFill::Flush() {
  if (!FTarget) return;
  if (!FCovered) {
    FillUncovered(FRect.Top, FRect.Bottom, Span{});
  } else {
    // Rows alike are written as one band, so a fill with the same gap on every row (the
    // column that tiles leave at the right edge) is one rectangle.
    for (int top = FRect.Top; top < FRect.Bottom;) {
      const Span covered = FRows[static_cast<std::size_t>(top - FRect.Top)];
      int bottom = top + 1;
      while (bottom < FRect.Bottom && FRows[static_cast<std::size_t>(bottom - FRect.Top)] == covered) ++bottom;
      FillUncovered(top, bottom, covered);
      top = bottom;
    }
  }
  FTarget = nullptr;
}

// The fill's rectangle lies inside the surface, so the surface's clip plays no part.
void PendingFill::FillUncovered(int top, int bottom, const Span& covered) {
  const TRect saved = FTarget->Clip();
  FTarget->ResetClip();
  if (covered.Left == covered.Right) {
    FTarget->FillRect({FRect.Left, top, FRect.Right, bottom}, FPixel);
  } else {
    FTarget->FillRect({FRect.Left, top, covered.Left, bottom}, FPixel);
    FTarget->FillRect({covered.Right, top, FRect.Right, bottom}, FPixel);
  }
  FTarget->SetClip(saved);
}
