/*
 * Brush setters that call Changed only when the value differs, and an Assign that copies colour
 * and style from a brush and hands other sources to TPersistent.
 */
#include "Brush.h"

void TBrush::SetColor(TColor color) {
  if (FColor == color) return;
  FColor = color;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (FStyle == style) return;
  FStyle = style;
  Changed();
}

void TBrush::Assign(const TPersistent* source) {
  if (auto* brush = dynamic_cast<const TBrush*>(source)) {
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}
