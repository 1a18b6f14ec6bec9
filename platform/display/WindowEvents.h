#pragma once
// The events of the program's windows, and the waits for them: no busy loop, and a wait beside
// the program's own descriptors.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

union SDL_Event;

struct WindowEvent {
  enum Kind {
    Exposed,       // the window's pixels must be shown again: exposed, shown, configured,
                   // focused or not, restored
    CloseRequest,  // close box, the window manager's close request, Alt+F4
    Resized,       // by the user or the compositor; Width and Height give the client size in
                   // pixels, Scale its pixels per point (see NativeWindow::PixelScale)
    Destroyed,     // another client destroyed the window: it is gone, as after a close
    Quit,          // the session or a signal asks the program to end
    Other,
  };
  Kind What = Other;
  // With Exposed: whether the window just took or lost the keyboard focus of the desktop.
  enum FocusChange { FocusKept, FocusGained, FocusLost };
  FocusChange Focus = FocusKept;
  // The window the event is about or has the focus of, whatever its kind; 0 for none.
  std::uint32_t WindowId = 0;
  int Width = 0;
  int Height = 0;
  int Scale = 1;
  // The event as SDL gave it, for the program's own windows.
  std::shared_ptr<const SDL_Event> Native;
};

// Each of the three raises EDisplayLost (Video.h), naming the display, once the display's
// connection broke under the program.

// Blocks until an event arrives, without spinning.
WindowEvent WaitWindowEvent();
// The next queued event, if any, without blocking.
std::optional<WindowEvent> PollWindowEvent();
// Blocks until an event arrives, one of fds can be read, or timeoutMs passes (never, when
// negative); the event when one came. A program that also follows files or signals waits here
// on one thread, without spinning: on X11 beside the display's connection, on other video
// drivers in slices short enough for a reply within a tenth of a second.
std::optional<WindowEvent> WaitWindowEventOr(std::span<const int> fds, int timeoutMs);
