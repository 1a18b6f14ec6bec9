#pragma once
// A panel whose caption stands on a bar of a colour of its own: the stock panel with one
// painter, PaintCaption, replaced. The divider, the frame and the picture stay the panel's.

#include <murvane/Murvane.h>

class TTitleBarMurvane : public TMurvane {
 public:
  explicit TTitleBarMurvane(TComponent* owner) : TMurvane(owner) {}

  TColor BarColor() const { return FBarColor; }
  void SetBarColor(TColor value);

  MRV_CLASS_INFO;

 protected:
  void PaintCaption() override;

 private:
  TColor FBarColor = clNavy;
};
