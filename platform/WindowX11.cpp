// The part of the window that talks to X11 itself: what SDL has no call for.

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

// The motif hints of a dialog frame: moving and closing are the only functions, and the
// frame has a border, a title and the window menu, so no minimise or maximise box. Other
// video drivers have no such hints; there it does nothing.
void AskForDialogFrame(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // SDL loads Xlib itself; the calls go to that same library, so the platform needs no link
  // of its own to it.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
  auto internAtom = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
  auto changeProperty = reinterpret_cast<ChangeProperty>(dlsym(xlib, "XChangeProperty"));
  if (internAtom && changeProperty) {
    enum : long { kFunctions = 1, kDecorations = 2, kFuncMove = 4, kFuncClose = 32 };
    enum : long { kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16 };
    // Format 32 properties are arrays of long, whatever long's size.
    const long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncClose, kDecorBorder | kDecorTitle | kDecorMenu,
                           0, 0};
    Display* display = info.info.x11.display;
    Atom motif = internAtom(display, "_MOTIF_WM_HINTS", False);
    changeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
                   reinterpret_cast<const unsigned char*>(hints), 5);
  }
  dlclose(xlib);
}
