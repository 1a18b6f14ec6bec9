/*
 * Sets or copies a pen's colour; setting the same colour again tells the owner nothing.
 */
#include "Pen.h"

void TPen::SetColor(TColor color) {
  if (FColor == color) return;
  FColor = color;
  Changed();
}

void TPen::Assign(const TPersistent* source) {
  if (auto* pen = dynamic_cast<const TPen*>(source)) {
    FColor = pen->FColor;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}
