#pragma once
// What a font, a pen and a brush share: their owner (a canvas, a control) is told of every
// change.

#include <functional>

#include "Persistent.h"

class TGraphicsObject : public TPersistent {
 public:
  // Called after every change; the owner sets it.
  std::function<void()> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }
};
