#pragma once
// The pen a canvas draws lines with.

#include "Colors.h"
#include "GraphicsObject.h"

// One pixel wide and solid, as everything here draws.
class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  void Assign(const TPersistent* source) override;
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:

  TColor FColor = clBlack;
};
