#pragma once
// TPanel: the stock panel as descriptions name it, publishing what TCustomPanel has.

#include "CustomPanel.h"

class TPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;

  const AnsiString& Caption() const { return Text(); }
  void SetCaption(const AnsiString& value) { SetText(value); }

  MRV_CLASS_INFO;
};
