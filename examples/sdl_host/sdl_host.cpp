// A program with an SDL2 window and an event loop of its own that shows a form read from a
// description embedded in it (RCDATA HOSTED). The form opens no window: told that it wants a
// repaint, the program paints it into pixels of its own and puts them on its window through
// a renderer. Resizing the window resizes the form, and the form takes the window's clicks,
// keys and wheel in one call, TForm::HandleEvent. All of it runs on the one thread that
// made the application object, the one that enters main.

#include <SDL.h>

#include <cstdio>
#include <memory>

#include <murvane/Forms.h>

namespace {

// The window, its renderer and the texture the form's pixels go into, made and freed together.
class HostWindow {
 public:
  explicit HostWindow(const TForm& form) {
    // Hidden until the renderer is made: SDL may make the window anew for it.
    FWindow = SDL_CreateWindow(AnsiToUtf8(form.Caption()).c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               form.ClientWidth(), form.ClientHeight(), SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    // Where the driver gives the window a surface of its own pixels (X11), software draws
    // into it, with no GPU driver loaded; elsewhere (Wayland) the driver's renderer draws.
    if (FWindow) FRenderer = SDL_CreateRenderer(FWindow, -1, SDL_GetWindowSurface(FWindow) ? SDL_RENDERER_SOFTWARE : 0);
    if (!FRenderer) throw Exception(AnsiString("Cannot open the window: ") + SDL_GetError());
    SDL_ShowWindow(FWindow);
  }
  ~HostWindow() {
    if (FTexture) SDL_DestroyTexture(FTexture);
    if (FRenderer) SDL_DestroyRenderer(FRenderer);
    if (FWindow) SDL_DestroyWindow(FWindow);
  }
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // The program's pixels on the window, at their own size.
  void Present(Surface& pixels) {
    if (pixels.Empty()) return;
    int w = 0, h = 0;
    if (FTexture) SDL_QueryTexture(FTexture, nullptr, nullptr, &w, &h);
    if (w != pixels.Width() || h != pixels.Height()) {
      if (FTexture) SDL_DestroyTexture(FTexture);
      // 0x00RRGGBB in a 32-bit word, as a surface holds its pixels.
      FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pixels.Width(),
                                   pixels.Height());
      if (!FTexture) return;
    }
    SDL_UpdateTexture(FTexture, nullptr, pixels.Row(0), pixels.Width() * 4);
    const SDL_Rect place{0, 0, pixels.Width(), pixels.Height()};
    SDL_RenderClear(FRenderer);
    SDL_RenderCopy(FRenderer, FTexture, nullptr, &place);
    SDL_RenderPresent(FRenderer);
  }

 private:
  SDL_Window* FWindow = nullptr;
  SDL_Renderer* FRenderer = nullptr;
  SDL_Texture* FTexture = nullptr;
};

void Host() {
  std::unique_ptr<TForm> form = TForm::CreateFromResource("HOSTED");
  HostWindow window(*form);
  Surface pixels;
  auto paint = [&] {
    pixels = Surface(form->ClientWidth(), form->ClientHeight());
    form->Render(pixels);
    window.Present(pixels);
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
    // The form shows at the window's (0, 0): its controls answer the mouse and the keyboard
    // as in a window of the form's own. Events that are no input of it it passes over.
    form->HandleEvent(e, {0, 0});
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
          window.Present(pixels);
          break;
      }
  }
}

}  // namespace

int main() {
  int status = 0;
  try {
    // SDL's video the platform's way first; the program's SDL_Init then only counts it up.
    StartVideo();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Exception(AnsiString("Cannot start SDL: ") + SDL_GetError());
    Host();
  } catch (const Exception& e) {
    std::fprintf(stderr, "sdl_host: %s\n", e.Message().c_str());
    status = 1;
  }
  // The application object goes last, after the form the program freed itself.
  DoneApplication();
  SDL_Quit();
  return status;
}
