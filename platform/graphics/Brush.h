#pragma once
// The brush a canvas fills with.

#include <functional>

#include "Colors.h"
#include "Persistent.h"

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TPersistent {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle style);
  void Assign(const TPersistent* source) override;
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

  // Called after every change; the owner of the brush sets it.
  std::function<void()> OnChange;

 private:
  void Changed();

  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};
