#pragma once
// What tests of forms that open windows share: the windows go to SDL's display-less driver,
// so no message box can reach a screen, and descriptions are given as text.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

inline const bool kHeadless = [] {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  return true;
}();

inline std::span<const std::uint8_t> Bytes(const char* text) {
  return {reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)};
}
