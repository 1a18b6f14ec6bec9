/*
 * Declares the brush a canvas fills with: a colour, white by default, and a style, solid by
 * default or clear, whose setters report changes through Changed.
 */
#pragma once
// The brush a canvas fills with.

#include "Colors.h"
#include "GraphicsObject.h"

enum TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle style);
  void Assign(const TPersistent* source) override;
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:

  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};
