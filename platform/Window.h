#pragma once
// The on-screen window a form shows itself in (SDL2), and the events the application's
// message loop waits for. Nothing else of the platform layer talks to SDL's video.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "Icon.h"
#include "Surface.h"
#include "SysUtils.h"
#include "Types.h"

struct SDL_Window;
union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;

// Starts SDL's video once per process, with the first driver of VideoDriverOrder that starts
// (DisplaySession.h). False when there is no display: neither DISPLAY nor WAYLAND_DISPLAY
// (nor SDL_VIDEODRIVER) is set, or no driver starts; a Wayland compositor without a seat is
// not tried, since SDL's Wayland driver (2.26) cannot start without one.
bool VideoAvailable();
// Why VideoAvailable said false.
const AnsiString& VideoProblem();
// Ends SDL's video; the next VideoAvailable starts it again.
void ShutdownVideo();

enum class WindowOrigin { At, Centred, SystemChoice };

// Sizes and positions are in pixels of the window's surface. On X11 a point of the window is
// one pixel; on Wayland an output of scale 2 shows the window's surface at two pixels per
// point, so that the pixels given are the output's own.
struct WindowOptions {
  AnsiString Title;  // Windows-1252
  WindowOrigin Origin = WindowOrigin::At;
  TPoint Position;  // of the client area's top-left corner, with WindowOrigin::At
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool Resizable = true;
  bool Borderless = false;
  // A dialog's frame: the window manager is asked for a close box alone, no minimise or
  // maximise box, and to treat the window as a dialog.
  bool Dialog = false;
};

class NativeWindow {
 public:
  // Created hidden; EOutOfResources when SDL cannot make it or cannot draw into it.
  explicit NativeWindow(const WindowOptions& options);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  std::uint32_t Id() const { return FId; }
  void Show();
  void Hide();
  void SetTitle(const AnsiString& title);
  void SetIcon(const IconImage& icon);
  void SetClientSize(int width, int height);
  void SetPosition(TPoint position);
  // Pixels of the window's surface per point: 1 on X11; on Wayland the scale of the outputs
  // the window is on, the largest of them.
  int PixelScale() const;
  // Puts pixels on the screen, their (0, 0) at the client area's top-left corner, one to a
  // pixel of the surface. EOutOfResources saying what failed.
  void Present(const Surface& pixels);

 private:
  void FitToPixels();
  void PresentIntoFramebuffer(const Surface& pixels);
  void PresentThroughRenderer(const Surface& pixels);

  SDL_Window* FWindow = nullptr;
  SDL_Renderer* FRenderer = nullptr;  // none where the window has a framebuffer
  SDL_Texture* FTexture = nullptr;
  std::uint32_t FId = 0;
  int FWidth = 1, FHeight = 1;  // the client size asked for, in pixels
};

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
  // The window the event is about or has the focus of, whatever its kind; 0 for none.
  std::uint32_t WindowId = 0;
  int Width = 0;
  int Height = 0;
  int Scale = 1;
  // The event as SDL gave it, for the program's own windows.
  std::shared_ptr<const SDL_Event> Native;
};

// Blocks until an event arrives, without spinning.
WindowEvent WaitWindowEvent();
// The next queued event, if any, without blocking.
std::optional<WindowEvent> PollWindowEvent();
// Blocks until an event arrives, one of fds can be read, or timeoutMs passes (never, when
// negative); the event when one came. A program that also follows files or signals waits here
// on one thread, without spinning: on X11 beside the display's connection, on other video
// drivers in slices short enough for a reply within a tenth of a second.
std::optional<WindowEvent> WaitWindowEventOr(std::span<const int> fds, int timeoutMs);
