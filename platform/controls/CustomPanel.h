#pragma once
// The stock panel: a container control with bevels, a border band and centred text.

#include "CustomControl.h"
#include "PanelFrame.h"

extern const TEnumInfo kPanelBevelNames;
// A panel's border is none or single.
extern const TEnumInfo kPanelBorderStyleNames;
// A panel class's published rows followed by the events every panel publishes: OnClick,
// OnDblClick, OnEnter, OnExit, OnMouseDown, OnMouseEnter, OnMouseLeave, OnMouseMove,
// OnMouseUp, OnResize.
std::vector<TPropInfo> WithPanelEvents(std::vector<TPropInfo> rows);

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
  // bsSingle draws a 1-pixel clWindowFrame ring over the outermost one of the frame.
  void SetBorderStyle(TBorderStyle value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);

  // The stock paint sets every pixel, rings and then the fill inside them, as long as the
  // rings do not cross.
  bool Opaque() const override;

  MRV_CLASS_INFO;

 protected:
  // Outer bevel, BorderWidth rings in Color, inner bevel, the rest filled with Color, then
  // the window text centred vertically and placed by Alignment, and with bsSingle the border
  // ring over all of it. Leaves the brush clear.
  void Paint() override;
  // Children share the client area inside the bevels and the border band.
  TRect AlignRect() const override;
  // The frame the bevel and border properties describe.
  PanelFrame Frame() const { return {FBevelOuter, FBevelInner, FBevelWidth, FBorderWidth}; }

 private:
  void FrameChanged();

  TPanelBevel FBevelInner = bvNone;
  TPanelBevel FBevelOuter = bvRaised;
  int FBevelWidth = 1;
  int FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
};
