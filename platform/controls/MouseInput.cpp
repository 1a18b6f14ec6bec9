#include "MouseInput.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "Cursors.h"
#include "Saturate.h"

namespace {

constexpr TCursor crArrow = -2;

unsigned ButtonBit(TMouseButton button) { return 1u << static_cast<unsigned>(button); }

bool Inside(const TControl* c, const TControl& container) {
  for (; c; c = c->Parent())
    if (c == &container) return true;
  return false;
}

}  // namespace

TControl* TMouseInput::ControlAt(TWinControl& root, TPoint p) {
  // The root's own visibility is its window's: a form a program hosts is never shown.
  if (!root.Enabled() || !root.ClientRect().Contains(p.X, p.Y)) return nullptr;
  TControl* at = &root;
  for (auto* container = &root; container;) {
    TControl* hit = container->ControlAtPoint(p);
    if (!hit) break;
    p = {p.X - hit->Left(), p.Y - hit->Top()};
    at = hit;
    container = dynamic_cast<TWinControl*>(hit);
  }
  return at;
}

void TMouseInput::Handle(const TInputEvent& event) {
  switch (event.What) {
    case TInputEvent::MouseDown:
      Press(event);
      break;
    case TInputEvent::MouseUp:
      Release(event);
      break;
    case TInputEvent::MouseMove:
      Move(event);
      break;
    case TInputEvent::MouseWheel:
      Wheel(event);
      break;
    case TInputEvent::MouseLeftWindow: {
      // A held button keeps its capture: the pointer comes back, or the release comes anyway.
      const TComponentRef<TWinControl> root(&FRoot);
      if (Hover(nullptr) && root) ShowCursor();
      break;
    }
    default:
      break;
  }
}

void TMouseInput::Lost(const TControl& control) {
  if (Inside(FHover.Get(), control)) FHover = {};
  if (Inside(FCapture.Get(), control)) {
    FCapture = {};
    FClickPending = false;
  }
  if (Inside(FLastPress.Get(), control)) FLastPress = {};
}

bool TMouseInput::Hover(TControl* control) {
  if (FHover == control) return true;
  const TComponentRef<TWinControl> root(&FRoot);
  const TComponentRef<TControl> left = FHover;
  const TComponentRef<TControl> entered(control);
  FHover = entered;
  if (left) left->MouseLeave();
  if (!root) return false;
  // A leave handler may have hidden or freed the control entered, or moved the pointer on.
  if (entered && FHover == entered.Get()) entered->MouseEnter();
  return static_cast<bool>(root);
}

TControl* TMouseInput::Receiver() const { return FButtons && FCapture ? FCapture.Get() : FHover.Get(); }

void TMouseInput::ShowCursor() const {
  const TControl* c = Receiver();
  while (c && c->Cursor() == crDefault) c = c->Parent();
  ShowPointerCursor(c ? c->Cursor() : crArrow);
}

bool TMouseInput::ToClient(const TControl& control, TPoint p, TPoint& out) const {
  for (const TControl* c = &control; c != &FRoot; c = c->Parent()) {
    if (!c) return false;
    // Saturated: the pointer far outside a control that took the press, at the ends of int.
    p = {SaturateToInt(std::int64_t{p.X} - c->Left()), SaturateToInt(std::int64_t{p.Y} - c->Top())};
  }
  out = p;
  return true;
}

bool TMouseInput::IsDouble(const TControl& target, const TInputEvent& event) const {
  return !FLastWasDouble && FLastPress == &target && FLastButton == event.Button &&
         event.Time - FLastTime <= kDoubleClickMs &&
         std::abs(std::int64_t{event.Pos.X} - FLastPos.X) <= kDoubleClickReach &&
         std::abs(std::int64_t{event.Pos.Y} - FLastPos.Y) <= kDoubleClickReach;
}

void TMouseInput::Press(const TInputEvent& event) {
  const TComponentRef<TWinControl> root(&FRoot);
  if (!Hover(ControlAt(FRoot, event.Pos))) return;
  // The first press, or one after the control that took the press went.
  const bool first = FButtons == 0 || !FCapture;
  FButtons |= ButtonBit(event.Button);
  if (first) {
    FCapture = FHover;
    FClickPending = false;
  }
  const TComponentRef<TControl> target = FCapture;
  if (!target) return;
  const bool isDouble = IsDouble(*target.Get(), event);
  FLastPress = target;
  FLastButton = event.Button;
  FLastPos = event.Pos;
  FLastTime = event.Time;
  FLastWasDouble = isDouble;
  if (event.Button == mbLeft) {
    // The window the press lands in takes the focus where it may; a control without a window
    // of its own (a label) lies in its parent's.
    TControl* c = target.Get();
    while (c && !dynamic_cast<TWinControl*>(c)) c = c->Parent();
    auto* window = static_cast<TWinControl*>(c);
    if (window && window->TabStop() && !window->Focused()) static_cast<TControl&>(FRoot).TakeFocus(*window);
    if (!root || !target) return;
    // The classic platform clicks a control on the release of a single press, not a double;
    // and not after a press whose focus change raised.
    FClickPending = !isDouble;
  }
  TShiftState shift = event.Shift;
  if (isDouble) {
    shift |= ssDouble;
    if (event.Button == mbLeft) {
      target->DblClick();
      if (!root || !target) return;
    }
  }
  TPoint at;
  if (!ToClient(*target.Get(), event.Pos, at)) return;
  target->MouseDown(event.Button, shift, at.X, at.Y);
  if (root) ShowCursor();
}

void TMouseInput::Release(const TInputEvent& event) {
  const TComponentRef<TWinControl> root(&FRoot);
  if (!Hover(ControlAt(FRoot, event.Pos))) return;
  // A release without its press (pressed before the window had the pointer, or the control
  // that took the press went) goes to the control under the pointer.
  const TComponentRef<TControl> target(Receiver());
  FButtons &= ~ButtonBit(event.Button);
  bool click = false;
  if (event.Button == mbLeft) click = std::exchange(FClickPending, false);
  if (!FButtons) FCapture = {};
  TPoint at;
  if (!target || !ToClient(*target.Get(), event.Pos, at)) return;
  // Clicked when released inside the control, whatever lies over it there; before MouseUp,
  // in the classic order.
  if (click && target->ClientRect().Contains(at.X, at.Y)) {
    target->Click();
    if (!root || !target) return;
  }
  target->MouseUp(event.Button, event.Shift, at.X, at.Y);
  if (root) ShowCursor();
}

void TMouseInput::Move(const TInputEvent& event) {
  const TComponentRef<TWinControl> root(&FRoot);
  // No button held: a release the window never saw (the pointer's grab ended elsewhere) lets
  // go of the press.
  if (FButtons && !(event.Shift & (ssLeft | ssRight | ssMiddle))) {
    FButtons = 0;
    FCapture = {};
    FClickPending = false;
  }
  if (!Hover(ControlAt(FRoot, event.Pos))) return;
  TControl* target = Receiver();
  TPoint at;
  if (target && ToClient(*target, event.Pos, at)) {
    target->MouseMove(event.Shift, at.X, at.Y);
    if (!root) return;
  }
  ShowCursor();
}

void TMouseInput::Wheel(const TInputEvent& event) {
  const TComponentRef<TWinControl> root(&FRoot);
  if (!Hover(ControlAt(FRoot, event.Pos))) return;
  // Up the parents from the control under the pointer, until one takes the turn.
  for (TComponentRef<TControl> c = FHover; c;) {
    TPoint at;
    if (!ToClient(*c.Get(), event.Pos, at)) return;
    const bool handled = c->DoMouseWheel(event.Shift, event.WheelDelta, at);
    if (handled || !root || !c || c == &FRoot) return;
    c = c->Parent();
  }
}
