#pragma once
// The keyboard as a form's controls see it: one control of the form has the focus and gets
// the keys; Tab and Shift+Tab move the focus in tab order, OnExit and OnEnter telling of it.

#include <vector>

#include "Classes.h"
#include "Control.h"
#include "InputEvents.h"

class TKeyboardInput {
 public:
  explicit TKeyboardInput(TWinControl& root) : FRoot(root) {}

  // A key or text event. With preview, root sees each key and character first, and what it
  // sets to 0 goes no further. Any handler may free the control, root and with it this object:
  // nothing here is touched after that.
  void Handle(const TInputEvent& event, bool preview);

  // The control with the focus, null for none (root gets the keys).
  TWinControl* Focused() const { return static_cast<TWinControl*>(FFocused.Get()); }
  // Moves the focus to control (root or null: to none): DoExit of the controls it leaves,
  // innermost first, then DoEnter of the ones it enters, outermost first. False when control
  // cannot take it: not inside root, or it or a parent below root hidden or disabled.
  bool Focus(TWinControl* control);
  // The next control with TabStop that can take the focus, after the focused one in tab order
  // (before it with backward), round the end; null for none.
  TWinControl* NextInTabOrder(bool backward) const;
  // control (and whatever it holds) can no longer take input: the focus leaves it, without
  // handlers called.
  void Lost(const TControl& control);

  // The controls of container in tab order, depth first: each child by TabOrder (ties, and
  // the ones without an order after the rest, in z-order), then what it holds.
  static void TabOrderList(const TWinControl& container, std::vector<TWinControl*>& out);

 private:
  void Key(const TInputEvent& event, bool preview);
  // One character to root first (with preview), then to the focused control.
  void Character(char c, bool preview);
  bool CanTake(const TWinControl& control) const;

  TWinControl& FRoot;
  // Held as a TControl: Lost looks at it while it is being freed, no longer a TWinControl.
  TComponentRef<TControl> FFocused;
};
