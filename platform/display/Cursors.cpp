#include "Cursors.h"

#include <SDL.h>

#include <array>

namespace {

// The classic numbers run from 0 (crDefault) down to -22 (crSizeAll).
constexpr int kCursorCount = 23;

// SDL's system cursor for each number, by -number; the ones SDL lacks take the nearest shape.
constexpr std::array<SDL_SystemCursor, kCursorCount> kSystemCursors = {
    SDL_SYSTEM_CURSOR_ARROW,      // crDefault
    SDL_SYSTEM_CURSOR_ARROW,      // crNone: shown hidden instead, below
    SDL_SYSTEM_CURSOR_ARROW,      // crArrow
    SDL_SYSTEM_CURSOR_CROSSHAIR,  // crCross
    SDL_SYSTEM_CURSOR_IBEAM,      // crIBeam
    SDL_SYSTEM_CURSOR_SIZEALL,    // crSize (-5), which the classic platform shows as crSizeAll
    SDL_SYSTEM_CURSOR_SIZENESW,   // crSizeNESW
    SDL_SYSTEM_CURSOR_SIZENS,     // crSizeNS
    SDL_SYSTEM_CURSOR_SIZENWSE,   // crSizeNWSE
    SDL_SYSTEM_CURSOR_SIZEWE,     // crSizeWE
    SDL_SYSTEM_CURSOR_ARROW,      // crUpArrow
    SDL_SYSTEM_CURSOR_WAIT,       // crHourGlass
    SDL_SYSTEM_CURSOR_ARROW,      // crDrag
    SDL_SYSTEM_CURSOR_NO,         // crNoDrop
    SDL_SYSTEM_CURSOR_SIZEWE,     // crHSplit
    SDL_SYSTEM_CURSOR_SIZENS,     // crVSplit
    SDL_SYSTEM_CURSOR_ARROW,      // crMultiDrag
    SDL_SYSTEM_CURSOR_WAIT,       // crSQLWait
    SDL_SYSTEM_CURSOR_NO,         // crNo
    SDL_SYSTEM_CURSOR_WAITARROW,  // crAppStart
    SDL_SYSTEM_CURSOR_ARROW,      // crHelp
    SDL_SYSTEM_CURSOR_HAND,       // crHandPoint
    SDL_SYSTEM_CURSOR_SIZEALL,    // crSizeAll
};
constexpr int kNone = -1;

std::array<SDL_Cursor*, SDL_NUM_SYSTEM_CURSORS> gMade{};
int gShown = 0;
// What the display shows, known once sent: after the video started again it is sent anew.
bool gSent = false;

}  // namespace

void ShowPointerCursor(int cursor) {
  if (cursor > 0 || cursor <= -kCursorCount) cursor = 0;
  if (cursor == gShown && gSent) return;
  gShown = cursor;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  gSent = true;
  SDL_ShowCursor(cursor == kNone ? SDL_DISABLE : SDL_ENABLE);
  if (cursor == kNone) return;
  const SDL_SystemCursor id = kSystemCursors[static_cast<std::size_t>(-cursor)];
  SDL_Cursor*& made = gMade[static_cast<std::size_t>(id)];
  if (!made) made = SDL_CreateSystemCursor(id);
  // A desktop without that shape keeps the one it shows.
  if (made) SDL_SetCursor(made);
}

int ShownPointerCursor() { return gShown; }

void FreePointerCursors(bool displayGone) {
  for (SDL_Cursor*& made : gMade) {
    if (made && !displayGone) SDL_FreeCursor(made);
    made = nullptr;
  }
  gSent = false;
}
