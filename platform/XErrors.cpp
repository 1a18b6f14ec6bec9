// Kept apart: Xlib's names (Window, Screen, Bool, None) clash with the platform's own.
#include "XErrors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler gPrevious = nullptr;

int FilterError(Display* display, XErrorEvent* error) {
  if (error->request_code == X_SendEvent && error->error_code == BadWindow) return 0;
  return gPrevious ? gPrevious(display, error) : 0;
}

}  // namespace

void TolerateMessagesToClosedWindows() {
  static const bool installed = (gPrevious = XSetErrorHandler(FilterError), true);
  (void)installed;
}
