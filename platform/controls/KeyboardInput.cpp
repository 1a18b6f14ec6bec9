#include "KeyboardInput.h"

#include <algorithm>
#include <climits>

#include "VirtualKeys.h"

namespace {

bool Inside(const TControl* c, const TControl& container) {
  for (; c; c = c->Parent())
    if (c == &container) return true;
  return false;
}

// The characters the classic platform gives keys that type no text: Enter, Esc, Backspace,
// and Ctrl with a letter (1 to 26); 0 for none.
char CharacterOf(WORD key, TShiftState shift) {
  switch (key) {
    case VK_RETURN:
      return '\r';
    case VK_ESCAPE:
      return '\x1B';
    case VK_BACK:
      return '\b';
    default:
      break;
  }
  // Ctrl with Alt is AltGr, which types text of its own.
  if ((shift & (ssCtrl | ssAlt)) == ssCtrl && key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 1);
  return 0;
}

}  // namespace

void TKeyboardInput::TabOrderList(const TWinControl& container, std::vector<TWinControl*>& out) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < container.ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(container.Controls(i))) children.push_back(w);
  std::stable_sort(children.begin(), children.end(), [](const TWinControl* a, const TWinControl* b) {
    const auto rank = [](const TWinControl* c) { return c->TabOrder() < 0 ? INT_MAX : c->TabOrder(); };
    return rank(a) < rank(b);
  });
  for (TWinControl* c : children) {
    out.push_back(c);
    TabOrderList(*c, out);
  }
}

bool TKeyboardInput::CanTake(const TWinControl& control) const {
  // The root's own visibility is its window's: a form may be given its focus before it is
  // shown, and a form a program hosts is never shown.
  const TControl* c = &control;
  for (; c && c != &FRoot; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return c == &FRoot;
}

TWinControl* TKeyboardInput::NextInTabOrder(bool backward) const {
  std::vector<TWinControl*> all;
  TabOrderList(FRoot, all);
  const int n = static_cast<int>(all.size());
  const auto found = std::find(all.begin(), all.end(), Focused());
  const int start = found == all.end() ? -1 : static_cast<int>(found - all.begin());
  for (int step = 1; step <= n; ++step) {
    int i;
    if (start < 0)
      i = backward ? n - step : step - 1;
    else
      i = ((start + (backward ? -step : step)) % n + n) % n;
    if (all[static_cast<std::size_t>(i)]->TabStop() && CanTake(*all[static_cast<std::size_t>(i)]))
      return all[static_cast<std::size_t>(i)];
  }
  return nullptr;
}

bool TKeyboardInput::Focus(TWinControl* control) {
  if (control == &FRoot) control = nullptr;
  if (control && !CanTake(*control)) return false;
  TWinControl* const from = Focused();
  if (from == control) return true;
  // Left: the focused control and the containers around it that do not hold the new one;
  // entered: the new one and the containers around it that did not hold the old one.
  std::vector<TComponentRef<TWinControl>> left, entered;
  for (TWinControl* c = from; c && c != &FRoot && !Inside(control, *c); c = c->Parent()) left.emplace_back(c);
  for (TWinControl* c = control; c && c != &FRoot && !Inside(from, *c); c = c->Parent()) entered.emplace_back(c);
  std::reverse(entered.begin(), entered.end());
  const TComponentRef<TWinControl> root(&FRoot);
  const TComponentRef<TWinControl> target(control);
  FFocused = control;
  // A handler that frees root ends it; one that moves the focus on has told of its own move.
  const auto moved = [&] { return !root || FFocused.Get() != target.Get(); };
  for (const TComponentRef<TWinControl>& c : left) {
    if (c) c->DoExit();
    if (moved()) return true;
  }
  for (const TComponentRef<TWinControl>& c : entered) {
    if (c) c->DoEnter();
    if (moved()) return true;
  }
  return true;
}

void TKeyboardInput::Lost(const TControl& control) {
  if (Inside(FFocused.Get(), control)) FFocused = {};
}

void TKeyboardInput::Handle(const TInputEvent& event, bool preview) {
  // A disabled form takes no keys, as it takes no mouse.
  if (!FRoot.Enabled()) return;
  switch (event.What) {
    case TInputEvent::KeyDown:
    case TInputEvent::KeyUp:
      Key(event, preview);
      break;
    case TInputEvent::TextInput: {
      const TComponentRef<TWinControl> root(&FRoot);
      for (char c : event.Text) {
        Character(c, preview);
        if (!root) return;
      }
      break;
    }
    default:
      break;
  }
}

void TKeyboardInput::Key(const TInputEvent& event, bool preview) {
  const bool down = event.What == TInputEvent::KeyDown;
  // Tab moves the focus before anyone sees the key, as the classic platform's dialog keys do:
  // no KeyDown, no KeyPress.
  if (down && event.Key == VK_TAB && !(event.Shift & (ssCtrl | ssAlt))) {
    if (TWinControl* next = NextInTabOrder((event.Shift & ssShift) != 0)) Focus(next);
    return;
  }
  const TComponentRef<TWinControl> root(&FRoot);
  const TComponentRef<TWinControl> target(FFocused ? Focused() : &FRoot);
  WORD key = event.Key;
  const auto send = [&](TWinControl& to) {
    if (down)
      to.KeyDown(key, event.Shift);
    else
      to.KeyUp(key, event.Shift);
  };
  if (preview && target != &FRoot) {
    send(FRoot);
    if (!root) return;
  }
  if (key && target) {
    send(*target.Get());
    if (!root) return;
  }
  // The character follows its key whether or not a handler consumed the key, as text typed
  // does: the classic platform makes it from the key before anyone sees the key.
  if (!down) return;
  if (const char c = CharacterOf(event.Key, event.Shift)) Character(c, preview);
}

void TKeyboardInput::Character(char c, bool preview) {
  const TComponentRef<TWinControl> root(&FRoot);
  const TComponentRef<TWinControl> target(FFocused ? Focused() : &FRoot);
  if (preview && target != &FRoot) {
    FRoot.DoKeyPress(c);
    if (!root || !c) return;
  }
  if (target) target->DoKeyPress(c);
}
