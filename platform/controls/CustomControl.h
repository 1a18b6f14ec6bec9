#pragma once
// A windowed control that paints itself.

#include "Control.h"

class TCustomControl : public TWinControl {
 public:
  using TWinControl::TWinControl;
};
