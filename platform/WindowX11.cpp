/*
 * Reaches the X11 window and display behind an SDL window for what SDL has no call for.
 * AskForDialogFrame and EventConnectionFd each ask SDL for the window's system info first and do
 * nothing, or give -1, unless that info names X11. The error filter keeps the handler it replaced
 * in one process-wide variable.
 */
#include "WindowX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

// Null when Xlib had no handler before; then other errors are dropped as well.
XErrorHandler gPreviousErrorHandler = nullptr;

int FilterError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return gPreviousErrorHandler ? gPreviousErrorHandler(display, error) : 0;
}

}  // namespace

void TolerateMessagesToClosedWindows() {
  // A function-local static is initialised once, so a second call cannot install the filter over
  // itself and leave FilterError as its own previous handler.
  static const bool installed = (gPreviousErrorHandler = XSetErrorHandler(FilterError), true);
  (void)installed;
}

// Moving and closing are the only functions, and the frame has a border, a title and the
// window menu.
void AskForDialogFrame(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo fails unless the version field is filled first.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  enum : long { kFunctions = 1, kDecorations = 2, kFuncMove = 4, kFuncClose = 32 };
  enum : long { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16 };
  // Format 32 properties are arrays of long, whatever long's size.
  const long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, 0,
                         0};
  Display* display = info.info.x11.display;
  // The atom serves as both the property's name and its type.
  Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // PropModeReplace drops any hints set before; the last two fields stay 0.
  XChangeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}

int EventConnectionFd(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
  // Polling this descriptor tells when SDL has X events to read.
  return ConnectionNumber(info.info.x11.display);
}
