#pragma once
// SDL's video for the whole process: started once on the first driver of DisplayChoice that
// starts (DisplaySession.h), the connection the windows' events come in on, and its loss.

#include "SysUtils.h"

struct SDL_Window;

// The display went away under the running program: the X server or the compositor ended.
MRV_EXCEPTION(EDisplayLost, EOutOfResources);

// Starts SDL's video once per process, with the first driver of DisplayChoice that starts.
// False when there is no display: neither DISPLAY nor WAYLAND_DISPLAY (nor SDL_VIDEODRIVER)
// is set, no driver starts, or the display was lost; a driver DisplayChoice passes over (a
// Wayland compositor without a seat, an X11 driver without a display) is not tried.
bool VideoAvailable();
// Why VideoAvailable said false.
const AnsiString& VideoProblem();
// Ends SDL's video; the next VideoAvailable looks at the session and starts it again.
void ShutdownVideo();

// The first window opened tells the connection its events come in on.
void LearnEventConnection(SDL_Window* window);
// That connection's descriptor, the X display's or the Wayland compositor's; -1 before a
// window is open, and on other video drivers.
int EventConnectionFd();
// EDisplayLost, naming the display, once its connection broke; from then on VideoAvailable
// says false with the same reason.
void ExpectDisplay();

// Whether the display's connection broke (ExpectDisplay saw it): SDL's windows are then left
// as they are, since SDL would wait for the gone server's answer to their end for ever.
bool DisplayLost();

// An SDL call failed: EOutOfResources with what and SDL's reason.
[[noreturn]] void FailSdl(const AnsiString& what);
