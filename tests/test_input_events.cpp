/*
 * Checks TranslateInput, which turns one SDL event and a scale factor into an optional classic
 * input event. Mouse and wheel positions are multiplied by the scale, and held buttons and
 * modifiers become shift states. Wheel turns become deltas of 120 a notch, and keys take
 * virtual-key codes from the scancode's US key. Text becomes Windows-1252. Events with no classic
 * counterpart yield nothing, such as an X1 button, a sideways wheel, entering the window or an
 * unknown key. The helpers build zeroed SDL events that set only the fields each test reads.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "InputEvents.h"
#include "VirtualKeys.h"

namespace {

// The timestamp 77 is checked to come through as Time.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.timestamp = 77;
  return e;
}

// Zero-initialised, so the scancode defaults to unknown and no modifier is held.
SDL_Event Key(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

TEST(TranslateInput, MouseEventsInWindowPixels) {
  // Scale 2 doubles the position: (10, 7) becomes (20, 14).
  const auto down = TranslateInput(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 7), 2);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->What, TInputEvent::MouseDown);
  EXPECT_EQ(down->Pos, (TPoint{20, 14}));
  EXPECT_EQ(down->Button, mbRight);
  EXPECT_EQ(down->Shift, ssRight) << "the pressed button is held";
  EXPECT_EQ(down->Time, 77u);
  const auto up = TranslateInput(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1), 1);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->Shift, 0u) << "the released button is not";
  EXPECT_FALSE(TranslateInput(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1), 1));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  // Positions are not clamped to the window: -3 stays -3 at scale 1.
  motion.motion.x = -3;
  motion.motion.y = 400;
  motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
  const auto move = TranslateInput(motion, 1);
  ASSERT_TRUE(move);
  EXPECT_EQ(move->Pos, (TPoint{-3, 400})) << "outside the window while a button is held";
  EXPECT_EQ(move->Shift, static_cast<TShiftState>(ssLeft | ssMiddle));

  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  ASSERT_TRUE(TranslateInput(leave, 1));
  EXPECT_EQ(TranslateInput(leave, 1)->What, TInputEvent::MouseLeftWindow);
  leave.window.event = SDL_WINDOWEVENT_ENTER;
  // Entering the window yields nothing; only leaving it maps to an event.
  EXPECT_FALSE(TranslateInput(leave, 1));
}

TEST(TranslateInput, WheelTurnsBy120ANotchAwayFromTheUser) {
  const struct {
    float PreciseY;
    Uint32 Direction;
    int Delta;
  } cases[] = {{1, SDL_MOUSEWHEEL_NORMAL, 120},
               {-2, SDL_MOUSEWHEEL_NORMAL, -240},
               {0.25f, SDL_MOUSEWHEEL_NORMAL, 30},
               {1, SDL_MOUSEWHEEL_FLIPPED, -120}};
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(c.PreciseY);
    e.wheel.preciseY = c.PreciseY;
    e.wheel.direction = c.Direction;
    e.wheel.mouseX = 5;
    e.wheel.mouseY = 6;
    const auto in = TranslateInput(e, 3);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->WheelDelta, c.Delta) << c.PreciseY;
    // The wheel's position comes from mouseX and mouseY times 3.
    EXPECT_EQ(in->Pos, (TPoint{15, 18}));
  }
  SDL_Event sideways{};
  sideways.type = SDL_MOUSEWHEEL;
  sideways.wheel.x = 1;
  sideways.wheel.preciseX = 1;
  EXPECT_FALSE(TranslateInput(sideways, 1)) << "a sideways turn has no classic event";
}

TEST(TranslateInput, KeysTakeTheClassicVirtualKeyCodes) {
  const struct {
    SDL_Keycode Sym;
    SDL_Scancode Code;
    WORD Vk;
  } cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_z, SDL_SCANCODE_Z, 'Z'},
      {SDLK_7, SDL_SCANCODE_7, '7'},
      {SDLK_F1, SDL_SCANCODE_F1, VK_F1},
      {SDLK_F13, SDL_SCANCODE_F13, VK_F1 + 12},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0},
      {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, VK_SHIFT},
      {SDLK_LCTRL, SDL_SCANCODE_LCTRL, VK_CONTROL},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
      {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
      {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
      {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
      // A French layout's é on the 2 key, and its ² on the grave key: the US key's codes.
      {0xE9, SDL_SCANCODE_2, '2'},
      {0xB2, SDL_SCANCODE_GRAVE, VK_OEM_3},
  };
  // Right Shift and left Ctrl both map to the unsided codes, and F13 continues the run of F keys
  // at VK_F1 + 12.
  for (const auto& c : cases) {
    const auto in = TranslateInput(Key(c.Sym, c.Code), 1);
    ASSERT_TRUE(in) << c.Sym;
    EXPECT_EQ(in->What, TInputEvent::KeyDown);
    EXPECT_EQ(in->Key, c.Vk) << c.Sym;
  }
  // NumLock is held but adds nothing to Shift, and right Ctrl counts as Ctrl.
  const auto shifted = TranslateInput(Key(SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT | KMOD_RCTRL | KMOD_NUM), 1);
  ASSERT_TRUE(shifted);
  EXPECT_EQ(shifted->Shift, static_cast<TShiftState>(ssShift | ssCtrl));
  EXPECT_FALSE(TranslateInput(Key(SDLK_UNKNOWN), 1));
}

TEST(TranslateInput, TextBecomesWindows1252) {
  const struct {
    const char* Utf8;
    const char* Ansi;
  } cases[] = {
      {"a", "a"},
      {"\xC3\xA9", "\xE9"},         // é
      {"\xE2\x82\xAC", "\x80"},     // €, in the 0x80 block
      {"\xC5\x93", "\x9C"},         // œ
      {"\xE2\x86\x92", "?"},        // → is not in the code page
      {"\xF0\x9F\x98\x80x", "?x"},  // nor is an emoji
      {"\xFF", "?"},                // broken UTF-8
  };
  // Each character outside the code page becomes a single '?', as does an invalid byte; a
  // four-byte emoji still gives just one.
  for (const auto& c : cases) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, c.Utf8, sizeof e.text.text);
    const auto in = TranslateInput(e, 1);
    ASSERT_TRUE(in) << c.Utf8;
    EXPECT_EQ(in->What, TInputEvent::TextInput);
    EXPECT_EQ(in->Text, c.Ansi) << c.Utf8;
  }
}
