#pragma once
// The mouse as a form's controls see it: each press, release, move and turn of the wheel goes
// to the topmost reachable control under the pointer, or to the control that took the press
// while a button is held; the pointer's entering and leaving controls, clicks and double
// clicks, and the pointer's shape.

#include <cstdint>

#include "Classes.h"
#include "Control.h"
#include "InputEvents.h"

class TMouseInput {
 public:
  explicit TMouseInput(TWinControl& root) : FRoot(root) {}

  // A mouse event, its position in root's client area. Any handler it calls may free the
  // control, root and with it this object: nothing here is touched after that.
  void Handle(const TInputEvent& event);
  // control (and whatever it holds) can no longer take input: the press it took, the pointer
  // over it and its last press are forgotten, without handlers called.
  void Lost(const TControl& control);

  // The topmost control under p (root's client coordinates) that input can reach: visible
  // and enabled, inside parents that are; root itself over none of them, null outside root.
  // It looks only into the control under p at each level, so the controls elsewhere cost
  // nothing.
  static TControl* ControlAt(TWinControl& root, TPoint p);

  // The double click's time and distance: the classic desktop's defaults (500 ms, and the
  // 4 × 4 pixel box centred on the first press), not read from the desktop, which keeps them
  // in settings of its own toolkit.
  static constexpr std::uint32_t kDoubleClickMs = 500;
  static constexpr int kDoubleClickReach = 2;

 private:
  void Press(const TInputEvent& event);
  void Release(const TInputEvent& event);
  void Move(const TInputEvent& event);
  void Wheel(const TInputEvent& event);
  // The pointer is over control now (null: outside root): MouseLeave of the one it was over,
  // MouseEnter of this one. False when a handler freed root.
  bool Hover(TControl* control);
  // The control that took the press while a button is held, else the one under the pointer.
  TControl* Receiver() const;
  // Shows the cursor of the receiver, crDefault taking its parent's.
  void ShowCursor() const;
  // p (root's client coordinates) in control's; false when control is no longer in root.
  bool ToClient(const TControl& control, TPoint p, TPoint& out) const;
  bool IsDouble(const TControl& target, const TInputEvent& event) const;

  TWinControl& FRoot;
  TComponentRef<TControl> FHover;
  // The control the first press went to; it takes everything until the last button is up.
  TComponentRef<TControl> FCapture;
  unsigned FButtons = 0;
  // The left button went down on the capture (and not as a double click): its release there
  // clicks it.
  bool FClickPending = false;
  // The press before, for the double click: a second press of its button on the same control,
  // soon and near; a third press starts again.
  TComponentRef<TControl> FLastPress;
  TMouseButton FLastButton = mbLeft;
  TPoint FLastPos;
  std::uint32_t FLastTime = 0;
  bool FLastWasDouble = false;
};
