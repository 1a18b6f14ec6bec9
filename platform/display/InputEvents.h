#pragma once
// The user's input to a window, taken from SDL's events: the mouse and the keyboard as the
// controls see them, in the classic platform's terms (buttons, shift state, virtual keys,
// Windows-1252 characters).

#include <cstdint>
#include <optional>

#include "Events.h"
#include "SysUtils.h"
#include "Types.h"

union SDL_Event;

struct TInputEvent {
  enum Kind {
    MouseDown,
    MouseUp,
    MouseMove,
    MouseWheel,
    MouseLeftWindow,  // the pointer left the window (no button held)
    KeyDown,
    KeyUp,
    TextInput,  // characters typed, in Text
  };
  Kind What = MouseMove;
  // Mouse: the pointer in pixels of the window's client area.
  TPoint Pos;
  TMouseButton Button = mbLeft;
  // The keys and buttons held; for MouseDown, with the pressed button among them.
  TShiftState Shift = 0;
  // MouseWheel: 120 a notch, positive away from the user.
  int WheelDelta = 0;
  // KeyDown and KeyUp: the virtual-key code (VirtualKeys.h).
  WORD Key = 0;
  // Text: Windows-1252.
  AnsiString Text;
  // When it happened, in milliseconds of SDL's clock.
  std::uint32_t Time = 0;
};

// The input an SDL event carries, positions in window pixels (points × pixelScale, a Wayland
// window's scale); none for an event that is no input.
std::optional<TInputEvent> TranslateInput(const SDL_Event& event, int pixelScale);
// The pixels per point of the window an input event came in (1 where SDL knows none): the
// scale TranslateInput takes for an SDL window the program made itself.
int InputPixelScale(const SDL_Event& event);
