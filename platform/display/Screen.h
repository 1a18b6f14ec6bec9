#pragma once
// The screen the forms are shown on: its density in pixels per inch, which the scaling of a
// form's description works from.

#include <optional>

#include "SysUtils.h"

// The densities a screen may have: a quarter of the classic 96 to ten times it.
constexpr int kMinPixelsPerInch = 24;
constexpr int kMaxPixelsPerInch = 960;
// The environment variable that overrides whatever the desktop says.
constexpr const char* kPixelsPerInchVariable = "MURVANE_DPI";

// The desktop's density and where it comes from.
struct DesktopDensity {
  int PixelsPerInch = 96;
  // From the scale of a Wayland compositor's outputs: 96 for each pixel per point, so that a
  // window on an output of another scale has another density.
  bool PerOutputScale = false;
};

class TScreen {
 public:
  // The desktop's density, read the first time it is asked for and then kept.
  int PixelsPerInch();
  // From now on as on a screen of that density (EConvertError outside the range above): a
  // render for another screen, tests.
  void SetPixelsPerInch(int value);
  // The density of a window whose surface has scale pixels per point: 96 times the scale
  // where the desktop's density comes from its outputs' scale, else the screen's.
  int PixelsPerInchAtScale(int scale);

 private:
  std::optional<DesktopDensity> FDensity;  // until read
};

// The program's one screen.
extern TScreen* Screen;

// The desktop's density as it is now, from the first source that gives one: the variable
// MURVANE_DPI (a value there that is no density is EConvertError); where the windows go to
// a Wayland compositor (one with a seat, see DisplaySession.h), 96 times the largest scale of
// its outputs; the X resource Xft.dpi of the display that DISPLAY names (desktops set it when
// the user picks a scale), the integer GDK_SCALE times 96, else 96. A value outside the
// range is passed over.
DesktopDensity ReadDesktopDensity();

// A whole number in the range, else EConvertError saying what gave the text.
int ParsePixelsPerInch(const AnsiString& text, const AnsiString& source);
