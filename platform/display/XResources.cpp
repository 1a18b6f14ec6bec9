// Kept apart: Xlib's names (Screen, None) clash with the platform's own.
#include "XResources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

std::optional<std::string> DesktopXResource(const char* name, const char* className) {
  const char* displayName = std::getenv("DISPLAY");
  if (!displayName || !*displayName) return std::nullopt;
  Display* display = XOpenDisplay(displayName);
  if (!display) return std::nullopt;
  // Only what the desktop put on the display: XGetDefault would also read the user's
  // ~/.Xdefaults when the display holds nothing, which no desktop's scale setting writes.
  std::optional<std::string> value;
  if (const char* resources = XResourceManagerString(display)) {
    XrmInitialize();
    if (XrmDatabase database = XrmGetStringDatabase(resources)) {
      char* type = nullptr;
      XrmValue found{};
      if (XrmGetResource(database, name, className, &type, &found) && found.addr) value.emplace(found.addr);
      XrmDestroyDatabase(database);
    }
  }
  XCloseDisplay(display);
  return value;
}
