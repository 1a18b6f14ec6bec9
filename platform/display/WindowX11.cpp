#include "WindowX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <map>
#include <optional>

#include "WindowSystem.h"

namespace {

XErrorHandler gPreviousErrorHandler = nullptr;
// X11 window -> SDL window id, of every window watched; kept after the window is gone, since
// requests on it may still be answered then.
std::map<Window, std::uint32_t> gWatchedWindows;

int FilterError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  // Only another client's destruction of the window, or its own end, makes the server answer
  // so for one of the program's windows.
  if ((error->error_code == BadWindow || error->error_code == BadDrawable) &&
      gWatchedWindows.contains(error->resourceid))
    return 0;
  return gPreviousErrorHandler ? gPreviousErrorHandler(display, error) : 0;
}

std::optional<SDL_SysWMinfo> X11Info(SDL_Window* window) {
  std::optional<SDL_SysWMinfo> info = WindowSystemInfo(window);
  if (info && info->subsystem != SDL_SYSWM_X11) info.reset();
  return info;
}

}  // namespace

void TolerateMessagesToClosedWindows() {
  static const bool installed = (gPreviousErrorHandler = XSetErrorHandler(FilterError), true);
  (void)installed;
}

void WatchForDestruction(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = X11Info(window);
  if (!info) return;
  gWatchedWindows[info->info.x11.window] = SDL_GetWindowID(window);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::uint32_t DestroyedWindow(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != DestroyNotify) return 0;
  auto watched = gWatchedWindows.find(x.xdestroywindow.window);
  return watched == gWatchedWindows.end() ? 0 : watched->second;
}

// Moving and closing are the only functions, and the frame has a border, a title and the
// window menu.
void AskForDialogFrame(SDL_Window* window) {
  const std::optional<SDL_SysWMinfo> info = X11Info(window);
  if (!info) return;
  enum : long { kFunctions = 1, kDecorations = 2, kFuncMove = 4, kFuncClose = 32 };
  enum : long { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16 };
  // Format 32 properties are arrays of long, whatever long's size.
  const long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu, 0,
                         0};
  Display* display = info->info.x11.display;
  Atom motif = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info->info.x11.window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(hints), 5);
}
