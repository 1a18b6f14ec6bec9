#pragma once
// Where the program's windows go: the order in which SDL's video drivers are tried, and what
// the Wayland compositor of the session announces. The window starts SDL's video by it and
// the screen takes its density from it, so both go the same way.

#include <optional>
#include <string>
#include <vector>

#include "SysUtils.h"

// SDL's video drivers the windows try, in order: the comma-separated list SDL_VIDEODRIVER
// gives when it is set; else "wayland" where WAYLAND_DISPLAY is set (as newer SDL versions
// choose; SDL 2.26 would take X11 first), then "x11" where DISPLAY is set. Empty: no display.
std::vector<std::string> VideoDriverOrder();

struct WaylandCompositor {
  AnsiString Name;       // its socket: WAYLAND_DISPLAY, or the default one
  bool HasSeat = false;  // it announces a seat (a keyboard, pointer or touch screen)
  int Scale = 1;         // the largest scale of its outputs: pixels per point
};

// The compositor of the session, through a short connection of its own; none when nothing
// answers at its socket.
std::optional<WaylandCompositor> ReachWaylandCompositor();

// The socket name WAYLAND_DISPLAY gives, else the default one.
AnsiString WaylandSocketName();

// A driver of VideoDriverOrder as the session offers it.
struct DisplayCandidate {
  std::string Driver;
  // Why the windows cannot go there, known before SDL is asked: no X display is set, the
  // Wayland compositor does not answer or has no seat (SDL 2.26 crashes starting on one without
  // a seat). Empty: SDL may try.
  AnsiString PassedOver;
  // The X display's name or the compositor's socket, for what messages say; the driver's name
  // for other drivers.
  AnsiString DisplayName;
  std::optional<WaylandCompositor> Compositor;  // for "wayland", when it answered
};

// Where the windows go, decided once: the drivers of VideoDriverOrder with what the session
// offers of each, each compositor reached once. Both the video's start and the screen's
// density take it from here, so both go the same way over one look at the compositor.
const std::vector<DisplayCandidate>& DisplayChoice();
// The next DisplayChoice looks at the environment and the compositor again (after the end of
// the video, and for tests that change the environment).
void ForgetDisplayChoice();
