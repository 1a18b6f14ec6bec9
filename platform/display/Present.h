#pragma once
// How a window's pixels reach the screen. Where the driver gives the window a framebuffer
// (X11: the server's shared image), the pixels are copied into it: exactly the pixels given,
// with no GPU path in between and one copy a frame. SDL's Wayland driver has none; there an
// accelerated renderer draws them from a streaming texture, with a software rasteriser where
// there is no GPU.

#include "Surface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

class WindowPresenter {
 public:
  // EOutOfResources when the window has neither a framebuffer nor a renderer.
  explicit WindowPresenter(SDL_Window* window);
  ~WindowPresenter();
  WindowPresenter(const WindowPresenter&) = delete;
  WindowPresenter& operator=(const WindowPresenter&) = delete;

  // Puts pixels on the screen, their (0, 0) at the client area's top-left corner, one to a
  // pixel of the surface. EOutOfResources saying what failed.
  void Present(const Surface& pixels);

 private:
  void IntoFramebuffer(const Surface& pixels);
  void ThroughRenderer(const Surface& pixels);

  SDL_Window* FWindow;
  SDL_Renderer* FRenderer = nullptr;  // none where the window has a framebuffer
  SDL_Texture* FTexture = nullptr;
};
