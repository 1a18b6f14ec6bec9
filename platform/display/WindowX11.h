#pragma once
// The part of the window that talks to X11 itself, for what SDL has no call for. Kept apart
// from the window: Xlib's names (Screen, None) clash with the platform's own.

#include <cstdint>

struct SDL_Window;
union SDL_Event;

// The motif hints of a dialog frame: a close box, no minimise or maximise box. Nothing on
// video drivers other than X11.
void AskForDialogFrame(SDL_Window* window);

// Installs, once, an Xlib error handler that passes over a BadWindow answer to a SendEvent,
// and those about watched windows (below), and hands every other error to the handler it
// replaces. SDL wakes its event wait by
// sending a message to the program's window on a second connection; when the program
// closes that window at the same moment, the server may destroy it first and answer the
// message with BadWindow, which Xlib's default handler turns into exit status 1.
void TolerateMessagesToClosedWindows();

// Keeps the X11 window of an SDL window in mind: from now on the error handler above passes
// over BadWindow and BadDrawable answers to requests on it, which are what is left when
// another client (a window killer) destroys it, and its DestroyNotify comes through as an
// SDL_SYSWMEVENT. Nothing on video drivers other than X11.
void WatchForDestruction(SDL_Window* window);

// The SDL window id of a watched window that event tells was destroyed, else 0.
std::uint32_t DestroyedWindow(const SDL_Event& event);
