/*
 * Finds, through SDL's window information, the X11 or Wayland connection an SDL window's events
 * arrive on, and tells whether it broke. On X11, ConnectionOf swaps Xlib's I/O error handling for
 * a flag that NoteX11Lost sets, and ConnectionLost reads that flag; on Wayland it asks the display
 * for an error.
 */
#include "WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <wayland-client.h>

namespace {

// One flag for whichever X11 connection ConnectionOf last set up.
bool gX11Lost = false;

// Xlib's default handler prints its own line and exits; the program says what was lost itself.
int QuietIOError(Display*) { return 0; }

void NoteX11Lost(Display*, void*) { gX11Lost = true; }

}  // namespace

std::optional<SDL_SysWMinfo> WindowSystemInfo(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info)) return std::nullopt;
  return info;
}

WindowSystemConnection ConnectionOf(SDL_Window* window) {
  WindowSystemConnection connection;
  const std::optional<SDL_SysWMinfo> info = WindowSystemInfo(window);
  if (!info) return connection;
  if (info->subsystem == SDL_SYSWM_X11) {
    Display* display = info->info.x11.display;
    connection.Fd = ConnectionNumber(display);
    connection.X11 = true;
    // Clears a loss noted on an earlier connection.
    gX11Lost = false;
    XSetIOErrorHandler(QuietIOError);
    XSetIOErrorExitHandler(display, NoteX11Lost, nullptr);
  } else if (info->subsystem == SDL_SYSWM_WAYLAND) {
    connection.Wayland = info->info.wl.display;
    connection.Fd = wl_display_get_fd(connection.Wayland);
  }
  return connection;
}

bool ConnectionLost(const WindowSystemConnection& connection) {
  if (connection.X11) return gX11Lost;
  return connection.Wayland && wl_display_get_error(connection.Wayland) != 0;
}
