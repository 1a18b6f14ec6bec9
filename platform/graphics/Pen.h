#pragma once
// The pen a canvas draws lines with.

#include <functional>

#include "Colors.h"
#include "Persistent.h"

// One pixel wide and solid, as everything here draws.
class TPen : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  void Assign(const TPersistent* source) override;
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

  // Called after every change; the owner of the pen sets it.
  std::function<void()> OnChange;

 private:
  void Changed();

  TColor FColor = clBlack;
};
