// A program with an SDL2 window and an event loop of its own that shows a form read from a
// description embedded in it (RCDATA HOSTED). The form opens no window: told that it wants a
// repaint, the program paints it into pixels of its own and puts them on its window.
// Resizing the window resizes the form. All of it runs on the one thread that made the
// application object, the one that enters main.

#include <SDL.h>

#include <cstdio>
#include <memory>

#include <murvane/Forms.h>

namespace {

// The program's pixels on its window.
void Present(SDL_Window* window, Surface& pixels) {
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen || pixels.Empty()) return;
  // 0x00RRGGBB in a 32-bit word, as a surface holds its pixels.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(pixels.Row(0), pixels.Width(), pixels.Height(), 32,
                                                           pixels.Width() * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) return;
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(source, nullptr, screen, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(window);
}

int Host() {
  std::unique_ptr<TForm> form = TForm::CreateFromResource("HOSTED");
  SDL_Window* window =
      SDL_CreateWindow(AnsiToUtf8(form->Caption()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       form->ClientWidth(), form->ClientHeight(), SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "sdl_host: %s\n", SDL_GetError());
    return 1;
  }
  Surface pixels;
  auto paint = [&] {
    pixels = Surface(form->ClientWidth(), form->ClientHeight());
    form->Render(pixels);
    Present(window, pixels);
  };
  // Told once each time the form starts to want a repaint: a note in the loop's queue.
  const Uint32 repaint = SDL_RegisterEvents(1);
  form->OnInvalidate = [repaint] {
    SDL_Event e{};
    e.type = repaint;
    SDL_PushEvent(&e);
  };
  paint();  // a new form has never painted
  SDL_Event e;
  for (bool running = true; running && SDL_WaitEvent(&e);) {
    if (e.type == repaint) paint();
    if (e.type == SDL_QUIT) running = false;
    if (e.type == SDL_WINDOWEVENT) switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          running = false;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The form follows; its panel, aligned to the client area, asks for the repaint.
          form->SetClientWidth(e.window.data1);
          form->SetClientHeight(e.window.data2);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          Present(window, pixels);
          break;
      }
  }
  SDL_DestroyWindow(window);
  return 0;
}

}  // namespace

int main() {
  int status = 1;
  // The window's surface straight into the display's image: exactly the pixels given, and no
  // window made anew for a renderer behind it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_host: %s\n", SDL_GetError());
  } else {
    try {
      status = Host();
    } catch (const Exception& e) {
      std::fprintf(stderr, "sdl_host: %s\n", e.Message().c_str());
    }
  }
  // The application object goes last, after the form the program freed itself.
  DoneApplication();
  SDL_Quit();
  return status;
}
