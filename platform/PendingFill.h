#pragma once
// A solid fill that has not been written yet. Opaque copies about to land on it say what they
// will cover, and the fill later writes only what none of them covered: a fill that pictures
// cover whole costs nothing, and every pixel is written once.

#include <cstdint>
#include <vector>

#include "Surface.h"
#include "Types.h"

class PendingFill {
 public:
  bool Active() const { return FTarget != nullptr; }
  // rect lies inside target's bounds; nothing is written yet.
  void Start(Surface& target, const TRect& rect, std::uint32_t pixel);
  // An opaque copy is about to write every pixel of rect; nothing while no fill is pending.
  void Cover(const TRect& rect);
  // Writes the pixels no copy covered, then holds nothing; nothing while no fill is pending.
  void Flush();

 private:
  // The columns of one row that copies have covered, one interval; Left == Right: none.
  struct Span {
    int Left = 0;
    int Right = 0;
    friend bool operator==(const Span&, const Span&) = default;
  };
  void FillUncovered(int top, int bottom, const Span& covered);

  Surface* FTarget = nullptr;
  TRect FRect;
  std::uint32_t FPixel = 0;
  bool FCovered = false;    // any copy landed on the fill
  std::vector<Span> FRows;  // per row of FRect
};
