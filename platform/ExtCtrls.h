#pragma once
// The stock panel: a container control with bevels, a border band and centred text.

#include <cstdint>

#include "Controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised };

extern const TEnumInfo kPanelBevelNames;

// One 1-pixel ring at distance d from the edges of a width × height client area: the left
// side upward from the bottom-left corner, the top to the right in topLeft, then the right
// side downward and the bottom back to the left in bottomRight. No line paints its end
// point, so each outline pixel is painted once; nothing is clamped.
void DrawFrameRing(TCanvas& canvas, int d, TColor topLeft, TColor bottomRight, int width, int height);
// The count rings at distances first, first + 1, ...; none when count is not above 0. Only
// those that reach into the canvas's clip are drawn, so a frame costs what the clip shows of
// it: a ring at a negative distance, or at max(width, height) or beyond, lies wholly outside
// the client area.
void DrawFrameRings(TCanvas& canvas, std::int64_t first, std::int64_t count, TColor topLeft, TColor bottomRight,
                    int width, int height);

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* owner);

  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel value);
  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

  // The stock paint sets every pixel, rings and then the fill inside them, as long as the
  // rings do not cross.
  bool Opaque() const override;

  MRV_CLASS_INFO;

 protected:
  // Outer bevel, BorderWidth rings in Color, inner bevel, the rest filled with Color, then
  // the window text centred vertically and placed by Alignment. Leaves the brush clear.
  void Paint() override;
  // Children share the client area inside the bevels and the border band.
  TRect AlignRect() const override;

 private:
  void FrameChanged();

  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
};
