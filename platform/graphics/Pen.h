#pragma once
// The pen a canvas draws lines with.

#include "Colors.h"
#include "Persistent.h"

// One pixel wide and solid, as everything here draws.
class TPen : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color) { FColor = color; }
  void Assign(const TPersistent* source) override;

 private:
  TColor FColor = clBlack;
};
