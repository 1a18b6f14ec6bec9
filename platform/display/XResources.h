#pragma once
// The X resource database the desktop keeps on its display.

#include <optional>
#include <string>

// The value of the resource name (of class className, as "Xft.dpi", "Xft.Dpi") in the
// resources the desktop stored on the X display that DISPLAY names; nothing without a display
// or without the resource.
std::optional<std::string> DesktopXResource(const char* name, const char* className);
