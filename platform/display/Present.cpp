/*
 * Copies frames of 32-bit 0x00RRGGBB pixels to an SDL window by one of two paths, chosen once in
 * the constructor. A window with a framebuffer gets each frame blitted into it; any other window
 * gets an accelerated renderer that streams the frame through a texture. Present picks the path by
 * whether FRenderer exists, and each SDL failure throws through FailSdl with SDL's reason.
 */
#include "Present.h"

#include <SDL.h>

#include <utility>

#include "Video.h"

WindowPresenter::WindowPresenter(SDL_Window* window) : FWindow(window) {
  // Asking for the surface is the test for a framebuffer; when one exists, no renderer is made.
  if (SDL_GetWindowSurface(window)) return;
  // The failed surface request may leave an error, and a renderer failure would otherwise be
  // reported with it.
  SDL_ClearError();
  FRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!FRenderer) FailSdl("Cannot draw the window: it has no framebuffer and no accelerated renderer");
}

WindowPresenter::~WindowPresenter() {
  if (FTexture) SDL_DestroyTexture(FTexture);
  if (FRenderer) SDL_DestroyRenderer(FRenderer);
}

void WindowPresenter::Present(const Surface& pixels) {
  // A frame with no pixels is skipped, so the screen keeps what it showed.
  if (pixels.Empty()) return;
  SDL_ClearError();
  if (FRenderer)
    ThroughRenderer(pixels);
  else
    IntoFramebuffer(pixels);
}

void WindowPresenter::IntoFramebuffer(const Surface& pixels) {
  // Asked for each frame: a resize gives the window a new one.
  SDL_Surface* target = SDL_GetWindowSurface(FWindow);
  if (!target) FailSdl("Cannot draw the window: it has no framebuffer");
  // SDL_PIXELFORMAT_RGB888 is 0x00RRGGBB in a 32-bit word: the surface's own layout.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.Row(0)), pixels.Width(), pixels.Height(), 32,
                                         pixels.Width() * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) FailSdl("Cannot draw the window: the pixels make no SDL surface");
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  const int failed = SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  if (failed) FailSdl("Cannot draw the window: the pixels do not go into its framebuffer");
  if (SDL_UpdateWindowSurface(FWindow) != 0)
    FailSdl("Cannot draw the window: its framebuffer does not reach the screen");
}

void WindowPresenter::ThroughRenderer(const Surface& pixels) {
  int textureW = 0, textureH = 0;
  if (FTexture) SDL_QueryTexture(FTexture, nullptr, nullptr, &textureW, &textureH);
  // The texture is kept while the frame keeps its size; with no texture both sizes are 0, so the
  // first frame always makes one.
  if (textureW != pixels.Width() || textureH != pixels.Height()) {
    if (FTexture) SDL_DestroyTexture(std::exchange(FTexture, nullptr));
    FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pixels.Width(),
                                 pixels.Height());
    if (!FTexture)
      FailSdl("Cannot draw the window: no texture of " + IntToStr(pixels.Width()) + " x " + IntToStr(pixels.Height()) +
              " pixels");
    SDL_SetTextureBlendMode(FTexture, SDL_BLENDMODE_NONE);
  }
  if (SDL_UpdateTexture(FTexture, nullptr, pixels.Row(0), pixels.Width() * 4) != 0)
    FailSdl("Cannot draw the window: the pixels do not go into its texture");
  // What the pixels leave of a larger surface (a size that is no whole number of points) is
  // black, rather than what the last frame left there.
  int outputW = 0, outputH = 0;
  if (SDL_GetRendererOutputSize(FRenderer, &outputW, &outputH) != 0)
    FailSdl("Cannot draw the window: its size in pixels is unknown");
  // A frame 801 pixels wide on an output 802 pixels wide would otherwise leave the last column as
  // the previous frame drew it; an output no larger than the frame needs no clear.
  if (outputW > pixels.Width() || outputH > pixels.Height()) {
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    if (SDL_RenderClear(FRenderer) != 0) FailSdl("Cannot draw the window: it cannot be cleared");
  }
  const SDL_Rect place{0, 0, pixels.Width(), pixels.Height()};
  if (SDL_RenderCopy(FRenderer, FTexture, nullptr, &place) != 0)
    FailSdl("Cannot draw the window: the texture does not go onto it");
  SDL_RenderPresent(FRenderer);
}
