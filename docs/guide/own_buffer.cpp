// A form painted into the program's own pixels, and a program's own window beside Run.

#include <SDL.h>

#include <murvane/Forms.h>

// A loop of the program's own: the form is never shown; it says when it wants a repaint.
void PaintWhenAsked(TForm& form, Surface& pixels) {
  if (!form.NeedsRepaint()) return;
  form.Render(pixels, {0, 0});  // its client area at (0, 0) of the program's surface
  // ... put pixels.Row(0) .. on the screen
}

void WakeTheLoop(TForm& form, Uint32 repaintEvent) {
  // Called on the first request after a paint, not on every one.
  form.OnInvalidate = [repaintEvent] {
    SDL_Event e{};
    e.type = repaintEvent;
    SDL_PushEvent(&e);
  };
}

// The program's SDL events, the form's input among them, in one call.
void PassTheInput(TForm& form, const SDL_Event& e) {
  form.HandleEvent(e, {0, 0});       // the form's (0, 0) at the window's (0, 0)
  Application->FreeReleasedForms();  // forms a handler closed with caFree
}

// Run, with a window of the program's own: its events come to the program.
void RunBesideMyWindow(SDL_Window* mine) {
  const Uint32 id = SDL_GetWindowID(mine);
  Application->OnForeignEvent = [id](const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE)
      SDL_HideWindow(SDL_GetWindowFromID(id));
  };
  Application->Run();
}
