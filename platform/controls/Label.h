#pragma once
// The label a description names: TCustomLabel with its properties published.

#include "CustomLabel.h"

class TLabel : public TCustomLabel {
 public:
  using TCustomLabel::TCustomLabel;
  MRV_CLASS_INFO;
};
