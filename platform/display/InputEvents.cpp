#include "InputEvents.h"

#include <SDL.h>

#include <cmath>

#include "NativeWindow.h"
#include "VirtualKeys.h"

namespace {

constexpr int kWheelNotch = 120;

TShiftState ModifierShift(std::uint16_t mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  if (mod & KMOD_ALT) shift |= ssAlt;
  return shift;
}

TShiftState ButtonShift(std::uint32_t buttons) {
  TShiftState shift = 0;
  if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
  if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
  if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
  return shift;
}

std::optional<TMouseButton> ButtonOf(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return mbLeft;
    case SDL_BUTTON_RIGHT:
      return mbRight;
    case SDL_BUTTON_MIDDLE:
      return mbMiddle;
    default:
      // The side buttons have no TMouseButton.
      return std::nullopt;
  }
}

struct TKeyCode {
  SDL_Keycode Sdl;
  WORD Vk;
};

// The keys that are no letter, digit, function key or keypad digit. The classic platform
// gives both Shift keys as VK_SHIFT, both Ctrl keys as VK_CONTROL, both Alt keys as VK_MENU.
constexpr TKeyCode kKeyCodes[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DECIMAL, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

WORD VirtualKeyOfKeycode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WORD>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WORD>(key);
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<WORD>(VK_F1 + (key - SDLK_F1));
  if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<WORD>(VK_F1 + 12 + (key - SDLK_F13));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<WORD>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
  for (const TKeyCode& k : kKeyCodes)
    if (k.Sdl == key) return k.Vk;
  return 0;
}

// The character a key has at its place on a US layout.
SDL_Keycode UsKeycode(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return SDLK_a + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return SDLK_1 + (code - SDL_SCANCODE_1);
  static constexpr struct {
    SDL_Scancode Code;
    SDL_Keycode Key;
  } kPunctuation[] = {{SDL_SCANCODE_0, SDLK_0},
                      {SDL_SCANCODE_MINUS, SDLK_MINUS},
                      {SDL_SCANCODE_EQUALS, SDLK_EQUALS},
                      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
                      {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
                      {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
                      {SDL_SCANCODE_NONUSBACKSLASH, SDLK_BACKSLASH},
                      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON},
                      {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
                      {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE},
                      {SDL_SCANCODE_COMMA, SDLK_COMMA},
                      {SDL_SCANCODE_PERIOD, SDLK_PERIOD},
                      {SDL_SCANCODE_SLASH, SDLK_SLASH}};
  for (const auto& p : kPunctuation)
    if (p.Code == code) return p.Key;
  return SDLK_UNKNOWN;
}

// A key whose layout gives it a character the codes above do not name (é on a French layout)
// takes the code of the key at its place on a US layout.
WORD VirtualKey(const SDL_Keysym& key) {
  if (WORD vk = VirtualKeyOfKeycode(key.sym)) return vk;
  return VirtualKeyOfKeycode(UsKeycode(key.scancode));
}

TInputEvent Mouse(TInputEvent::Kind what, std::int32_t x, std::int32_t y, int scale, std::uint32_t time) {
  TInputEvent out;
  out.What = what;
  out.Pos = {x * scale, y * scale};
  out.Time = time;
  return out;
}

}  // namespace

std::optional<TInputEvent> TranslateInput(const SDL_Event& e, int pixelScale) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::optional<TMouseButton> button = ButtonOf(e.button.button);
      if (!button) return std::nullopt;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      TInputEvent out = Mouse(down ? TInputEvent::MouseDown : TInputEvent::MouseUp, e.button.x, e.button.y, pixelScale,
                              e.button.timestamp);
      out.Button = *button;
      // SDL's state is the one after the events it has taken in: the pressed button is held,
      // the released one not, whatever came after.
      std::uint32_t held = SDL_GetMouseState(nullptr, nullptr);
      const std::uint32_t mask = SDL_BUTTON(e.button.button);
      held = down ? held | mask : held & ~mask;
      out.Shift = ModifierShift(static_cast<std::uint16_t>(SDL_GetModState())) | ButtonShift(held);
      return out;
    }
    case SDL_MOUSEMOTION: {
      TInputEvent out = Mouse(TInputEvent::MouseMove, e.motion.x, e.motion.y, pixelScale, e.motion.timestamp);
      out.Shift = ModifierShift(static_cast<std::uint16_t>(SDL_GetModState())) | ButtonShift(e.motion.state);
      return out;
    }
    case SDL_MOUSEWHEEL: {
      // A smooth wheel or a touchpad turns by fractions of a notch.
      float turn = e.wheel.preciseY;
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
      const int delta = static_cast<int>(std::lround(turn * kWheelNotch));
      if (delta == 0) return std::nullopt;
      TInputEvent out = Mouse(TInputEvent::MouseWheel, e.wheel.mouseX, e.wheel.mouseY, pixelScale, e.wheel.timestamp);
      out.WheelDelta = delta;
      out.Shift = ModifierShift(static_cast<std::uint16_t>(SDL_GetModState())) |
                  ButtonShift(SDL_GetMouseState(nullptr, nullptr));
      return out;
    }
    case SDL_WINDOWEVENT: {
      if (e.window.event != SDL_WINDOWEVENT_LEAVE) return std::nullopt;
      TInputEvent out;
      out.What = TInputEvent::MouseLeftWindow;
      out.Time = e.window.timestamp;
      return out;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const WORD key = VirtualKey(e.key.keysym);
      if (!key) return std::nullopt;
      TInputEvent out;
      out.What = e.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
      out.Key = key;
      // The classic platform's key events carry the modifiers alone, not the buttons.
      out.Shift = ModifierShift(e.key.keysym.mod);
      out.Time = e.key.timestamp;
      return out;
    }
    case SDL_TEXTINPUT: {
      TInputEvent out;
      out.What = TInputEvent::TextInput;
      // A character outside Windows-1252 arrives as '?', as the classic platform's ANSI
      // windows receive it.
      out.Text = Utf8ToAnsi(e.text.text, '?');
      out.Time = e.text.timestamp;
      if (out.Text.empty()) return std::nullopt;
      return out;
    }
    default:
      return std::nullopt;
  }
}

int InputPixelScale(const SDL_Event& e) {
  std::uint32_t id = 0;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      id = e.button.windowID;
      break;
    case SDL_MOUSEMOTION:
      id = e.motion.windowID;
      break;
    case SDL_MOUSEWHEEL:
      id = e.wheel.windowID;
      break;
    default:
      // Keys and the pointer leaving carry no position.
      return 1;
  }
  SDL_Window* window = id ? SDL_GetWindowFromID(id) : nullptr;
  return window ? PixelsPerPoint(window) : 1;
}
