#pragma once
// The part of the window that talks to X11 itself, for what SDL has no call for. Kept apart
// from Window.cpp: Xlib's names (Screen, None) clash with the platform's own.

struct SDL_Window;

// The motif hints of a dialog frame: a close box, no minimise or maximise box. Nothing on
// video drivers other than X11.
void AskForDialogFrame(SDL_Window* window);

// Installs, once, an Xlib error handler that passes over a BadWindow answer to a SendEvent
// and hands every other error to the handler it replaces. SDL wakes its event wait by
// sending a message to the program's window on a second connection; when the program
// closes that window at the same moment, the server may destroy it first and answer the
// message with BadWindow, which Xlib's default handler turns into exit status 1.
void TolerateMessagesToClosedWindows();

// The file descriptor of the display connection SDL reads the window's events from; -1 on
// video drivers other than X11.
int EventConnectionFd(SDL_Window* window);
