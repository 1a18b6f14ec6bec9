#include "Pen.h"

void TPen::Assign(const TPersistent* source) {
  if (auto* pen = dynamic_cast<const TPen*>(source)) {
    FColor = pen->FColor;
    return;
  }
  TPersistent::Assign(source);
}
