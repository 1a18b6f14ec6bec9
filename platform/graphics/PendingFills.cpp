#include "PendingFills.h"

#include <algorithm>
#include <iterator>

namespace {

// Each new rectangle is checked against those held, so their number is bounded: past it the
// oldest is written.
constexpr std::size_t kMaxHeld = 32;

}  // namespace

bool PendingFills::Fill::Covered() const {
  return Bands.size() == 1 && Bands.front().Left == Rect.Left && Bands.front().Right == Rect.Right;
}

void PendingFills::AddHole(const TRect& rect) {
  if (!rect.IsEmpty()) FHoles.push_back(rect);
}

void PendingFills::Add(Surface& target, const TRect& rect, std::uint32_t pixel) {
  if (rect.IsEmpty()) return;
  Cover(rect);
  bool shows = false;
  Outside(rect, [&](const TRect&) { shows = true; });
  if (!shows) return;
  if (FCount == kMaxHeld) {
    for (const Band& band : FFills.front().Bands) WriteUncovered(FFills.front(), band);
    std::rotate(FFills.begin(), FFills.begin() + 1, FFills.begin() + static_cast<std::ptrdiff_t>(FCount));
    --FCount;
  }
  FTarget = &target;
  if (FCount == FFills.size()) FFills.emplace_back();
  Fill& fill = FFills[FCount++];
  fill.Rect = rect;
  fill.Pixel = pixel;
  fill.Bands.assign(1, Band{rect.Top, rect.Bottom, rect.Left, rect.Left});
}

void PendingFills::Cover(const TRect& rect) {
  if (FCount == 0 || rect.IsEmpty()) return;
  // Covered columns are one interval per band. Drawing that would leave two pieces on some
  // rows lands on everything written first, in order, as it would have been.
  for (std::size_t i = 0; i < FCount; ++i)
    if (Splits(FFills[i], rect)) {
      Flush();
      return;
    }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < FCount; ++i) {
    // A rectangle covered whole is dropped; the others keep their order.
    if (CoverFill(FFills[i], rect)) continue;
    if (kept != i) std::swap(FFills[kept], FFills[i]);
    ++kept;
  }
  FCount = kept;
}

void PendingFills::Flush() {
  for (std::size_t i = 0; i < FCount; ++i)
    for (const Band& band : FFills[i].Bands) WriteUncovered(FFills[i], band);
  FCount = 0;
}

// The band holding row starts there, so that covering from row on changes whole bands.
void PendingFills::SplitAt(Fill& fill, int row) {
  auto band =
      std::upper_bound(fill.Bands.begin(), fill.Bands.end(), row, [](int r, const Band& b) { return r < b.Bottom; });
  if (band == fill.Bands.end() || band->Top == row) return;
  Band lower = *band;
  lower.Top = row;
  band->Bottom = row;
  fill.Bands.insert(std::next(band), lower);
}

bool PendingFills::Splits(const Fill& fill, const TRect& rect) const {
  const TRect r = Intersect(rect, fill.Rect);
  if (r.IsEmpty()) return false;
  auto band = std::upper_bound(fill.Bands.begin(), fill.Bands.end(), r.Top,
                               [](int row, const Band& b) { return row < b.Bottom; });
  for (; band != fill.Bands.end() && band->Top < r.Bottom; ++band)
    if (band->Left != band->Right && (r.Left > band->Right || r.Right < band->Left)) return true;
  return false;
}

bool PendingFills::CoverFill(Fill& fill, const TRect& rect) {
  const TRect r = Intersect(rect, fill.Rect);
  if (r.IsEmpty()) return false;
  SplitAt(fill, r.Top);
  SplitAt(fill, r.Bottom);
  auto first =
      std::lower_bound(fill.Bands.begin(), fill.Bands.end(), r.Top, [](const Band& b, int row) { return b.Top < row; });
  auto last = first;
  for (; last != fill.Bands.end() && last->Top < r.Bottom; ++last) {
    Band& band = *last;
    const bool none = band.Left == band.Right;
    band.Left = none ? r.Left : std::min(band.Left, r.Left);
    band.Right = none ? r.Right : std::max(band.Right, r.Right);
  }
  // Neighbours covered alike become one band again, so that a wall of tiles leaves few.
  auto from = first == fill.Bands.begin() ? first : std::prev(first);
  auto to = last == fill.Bands.end() ? last : std::next(last);
  auto alike = [](const Band& a, const Band& b) { return a.Left == b.Left && a.Right == b.Right; };
  auto out = from;
  for (auto it = std::next(from); it != to; ++it) {
    if (alike(*out, *it))
      out->Bottom = it->Bottom;
    else
      *++out = *it;
  }
  fill.Bands.erase(std::next(out), to);
  return fill.Covered();
}

// The fill's rectangle lies inside the surface, so the surface's clip plays no part.
void PendingFills::WriteUncovered(const Fill& fill, const Band& band) {
  const TRect saved = FTarget->Clip();
  FTarget->ResetClip();
  auto write = [&](const TRect& piece) { FTarget->FillRect(piece, fill.Pixel); };
  if (band.Left == band.Right) {
    Outside({fill.Rect.Left, band.Top, fill.Rect.Right, band.Bottom}, write);
  } else {
    Outside({fill.Rect.Left, band.Top, band.Left, band.Bottom}, write);
    Outside({band.Right, band.Top, fill.Rect.Right, band.Bottom}, write);
  }
  FTarget->SetClip(saved);
}
