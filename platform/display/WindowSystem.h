#pragma once
// What SDL tells of the window system under one of its windows (SDL_GetWindowWMInfo), asked in
// this one place, and the connection the window's events come in on. Kept free of the
// platform's own headers, so that Xlib's names (Screen, None) can stand beside it.

#include <optional>

struct SDL_Window;
struct SDL_SysWMinfo;
struct wl_display;

// SDL's information about the window and its display; none when SDL has none.
std::optional<SDL_SysWMinfo> WindowSystemInfo(SDL_Window* window);

// The X display's connection or the Wayland compositor's.
struct WindowSystemConnection {
  int Fd = -1;  // -1 on other video drivers
  bool X11 = false;
  wl_display* Wayland = nullptr;
};

// The connection of the window's display. On X11 its loss no longer ends the process in Xlib
// (which would leave the program's own end undone): ConnectionLost tells of it.
WindowSystemConnection ConnectionOf(SDL_Window* window);

// Whether that connection broke: the X server or the compositor went away.
bool ConnectionLost(const WindowSystemConnection& connection);
