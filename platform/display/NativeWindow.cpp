#include "NativeWindow.h"

#include <SDL.h>

#include <algorithm>
#include <clocale>
#include <string>

#include "Present.h"
#include "Video.h"
#include "WindowX11.h"

namespace {

// Xlib makes window properties of a title through the C library's character type locale.
// In the "C" locale a program starts in, it would hand the window manager a UTF-8 title as
// Latin-1 and leave the UTF-8 one out; while a title is set, the locale is a UTF-8 one.
class Utf8Locale {
 public:
  Utf8Locale() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    FSaved = current ? current : "C";
    if (FSaved == "C" || FSaved == "POSIX") std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~Utf8Locale() { std::setlocale(LC_CTYPE, FSaved.c_str()); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  std::string FSaved;
};

// Points that hold so many pixels, at least one.
int Points(int pixels, int scale) { return std::max((pixels + scale - 1) / scale, 1); }

}  // namespace

int PixelsPerPoint(SDL_Window* window) {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  return w > 0 && pw > w ? pw / w : 1;
}

NativeWindow::NativeWindow(const WindowOptions& options) {
  if (!VideoAvailable()) throw EOutOfResources("Cannot open a window: " + VideoProblem());
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.Borderless) flags |= SDL_WINDOW_BORDERLESS;
  int x = options.Position.X;
  int y = options.Position.Y;
  if (options.Origin == WindowOrigin::Centred) x = y = SDL_WINDOWPOS_CENTERED;
  if (options.Origin == WindowOrigin::SystemChoice) x = y = SDL_WINDOWPOS_UNDEFINED;
  Utf8Locale locale;
  // The window type goes with the window's creation; the hint is for this window alone.
  SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, options.Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  FWidth = std::max(options.ClientWidth, 1);
  FHeight = std::max(options.ClientHeight, 1);
  FWindow = SDL_CreateWindow(AnsiToUtf8(options.Title).c_str(), x, y, FWidth, FHeight, flags);
  if (!FWindow) FailSdl("Cannot open a window");
  try {
    // Made at the size in points; the scale is known once the window is.
    FitToPixels();
    if (options.Dialog) AskForDialogFrame(FWindow);
    WatchForDestruction(FWindow);
    FId = SDL_GetWindowID(FWindow);
    FPresenter = std::make_unique<WindowPresenter>(FWindow);
  } catch (...) {
    SDL_DestroyWindow(FWindow);
    throw;
  }
  LearnEventConnection(FWindow);
}

NativeWindow::~NativeWindow() {
  FPresenter.reset();
  if (!DisplayLost()) SDL_DestroyWindow(FWindow);
}

void NativeWindow::Show() {
  SDL_ShowWindow(FWindow);
  if (SDL_GetWindowFlags(FWindow) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(FWindow);
}

void NativeWindow::Hide() { SDL_HideWindow(FWindow); }

void NativeWindow::Minimize() { SDL_MinimizeWindow(FWindow); }

bool WindowOpen(std::uint32_t id) { return id && SDL_GetWindowFromID(id); }

void NativeWindow::SetTitle(const AnsiString& title) {
  Utf8Locale locale;
  SDL_SetWindowTitle(FWindow, AnsiToUtf8(title).c_str());
}

void NativeWindow::SetIcon(const IconImage& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.Pixels.data()), icon.Width,
                                                            icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) FailSdl("Cannot set the window's icon");
  SDL_SetWindowIcon(FWindow, surface);
  SDL_FreeSurface(surface);
}

// Both leave an unchanged window alone, so what the user did to it does not come back as a
// request to do it again.
void NativeWindow::SetClientSize(int width, int height) {
  FWidth = std::max(width, 1);
  FHeight = std::max(height, 1);
  FitToPixels();
}

void NativeWindow::FitToPixels() {
  const int scale = PixelScale();
  int w = 0, h = 0;
  SDL_GetWindowSize(FWindow, &w, &h);
  const int pointsW = Points(FWidth, scale), pointsH = Points(FHeight, scale);
  if (w != pointsW || h != pointsH) SDL_SetWindowSize(FWindow, pointsW, pointsH);
}

int NativeWindow::PixelScale() const { return PixelsPerPoint(FWindow); }

void NativeWindow::SetPosition(TPoint position) {
  int x = 0, y = 0;
  SDL_GetWindowPosition(FWindow, &x, &y);
  if (x != position.X || y != position.Y) SDL_SetWindowPosition(FWindow, position.X, position.Y);
}

void NativeWindow::Present(const Surface& pixels) { FPresenter->Present(pixels); }
