// One frame of the demo window put on the screen by the window's Present — on X11 a copy into
// the window's framebuffer, on Wayland an accelerated renderer's streaming texture — beside
// the blit into the window's surface that windows took before, and beside the renderer path
// on the same display, in one run. They need a display (make bench starts an Xvfb where
// there is none); without one they are skipped, saying why.

#include "BenchSupport.h"
#include "DemoForm.h"
#include "NativeWindow.h"
#include "Video.h"

namespace {

const Surface& Frame() {
  static const Surface frame = TForm1(nullptr).Render();
  return frame;
}

WindowOptions FrameWindow() {
  WindowOptions options;
  options.Title = "mrvbench";
  options.ClientWidth = Frame().Width();
  options.ClientHeight = Frame().Height();
  options.Resizable = false;
  return options;
}

bool Displayed(benchmark::State& state) {
  if (VideoAvailable()) return true;
  state.SkipWithError(("no display to present on: " + VideoProblem()).c_str());
  return false;
}

void PresentMurvane(benchmark::State& state) {
  if (!Displayed(state)) return;
  NativeWindow window(FrameWindow());
  window.Show();
  for (auto _ : state) window.Present(Frame());
  state.SetBytesProcessed(state.iterations() * Frame().Width() * Frame().Height() * 4);
}

void PresentSurface(benchmark::State& state) {
  if (!Displayed(state)) return;
  SDL_Window* window = SDL_CreateWindow("mrvbench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Frame().Width(),
                                        Frame().Height(), SDL_WINDOW_SHOWN);
  SDL_Surface* target = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!target) {
    state.SkipWithError((std::string("no window surface: ") + SDL_GetError()).c_str());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  bench::SdlView source(Frame());
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  for (auto _ : state) {
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window);
  }
  state.SetBytesProcessed(state.iterations() * Frame().Width() * Frame().Height() * 4);
  SDL_DestroyWindow(window);
}

// What the window does where the driver has no framebuffer: a streaming texture updated and
// copied by an accelerated renderer.
void PresentRenderer(benchmark::State& state) {
  if (!Displayed(state)) return;
  SDL_Window* window = SDL_CreateWindow("mrvbench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Frame().Width(),
                                        Frame().Height(), SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                      Frame().Width(), Frame().Height())
                                  : nullptr;
  if (texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
      SDL_UpdateTexture(texture, nullptr, Frame().Row(0), Frame().Width() * 4);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderPresent(renderer);
    }
    state.SetBytesProcessed(state.iterations() * Frame().Width() * Frame().Height() * 4);
    SDL_DestroyTexture(texture);
  } else {
    state.SkipWithError((std::string("no accelerated renderer: ") + SDL_GetError()).c_str());
  }
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
}

}  // namespace

BENCHMARK(PresentMurvane)->Name("present/murvane");
BENCHMARK(PresentSurface)->Name("present/surface");
BENCHMARK(PresentRenderer)->Name("present/renderer");
