#pragma once
// The on-screen window a form shows itself in (SDL2).

#include <cstdint>
#include <memory>

#include "Icon.h"
#include "Surface.h"
#include "SysUtils.h"
#include "Types.h"

struct SDL_Window;
class WindowPresenter;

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
  // Created hidden, SDL's video started first (Video.h); EOutOfResources when there is no
  // display, or SDL cannot make the window or cannot draw into it.
  explicit NativeWindow(const WindowOptions& options);
  ~NativeWindow();
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  std::uint32_t Id() const { return FId; }
  void Show();
  void Hide();
  // To the task bar or icon the desktop keeps for it; Show brings it back.
  void Minimize();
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

  SDL_Window* FWindow = nullptr;
  std::unique_ptr<WindowPresenter> FPresenter;
  std::uint32_t FId = 0;
  int FWidth = 1, FHeight = 1;  // the client size asked for, in pixels
};

// Whether a window of that id is open: the events still queued for one that was closed have
// nobody to go to.
bool WindowOpen(std::uint32_t id);

// Pixels of an SDL window's surface per point (NativeWindow::PixelScale).
int PixelsPerPoint(SDL_Window* window);
