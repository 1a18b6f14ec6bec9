#pragma once
// A control without a window of its own, painted on its parent's.

#include "Control.h"

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};
