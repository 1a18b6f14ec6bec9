#pragma once
// The screen the forms are shown on: its density in pixels per inch, which the scaling of a
// form's description works from.

#include "SysUtils.h"

// The densities a screen may have: a quarter of the classic 96 to ten times it.
constexpr int kMinPixelsPerInch = 24;
constexpr int kMaxPixelsPerInch = 960;
// The environment variable that overrides whatever the desktop says.
constexpr const char* kPixelsPerInchVariable = "MURVANE_DPI";

class TScreen {
 public:
  // The desktop's density, read the first time it is asked for and then kept.
  int PixelsPerInch();
  // From now on as on a screen of that density (EConvertError outside the range above): a
  // render for another screen, tests.
  void SetPixelsPerInch(int value);

 private:
  int FPixelsPerInch = 0;  // 0 until read
};

// The program's one screen.
extern TScreen* Screen;

// The desktop's density as it is now, from the first source that gives one: the variable
// MURVANE_DPI (a value there that is no density is EConvertError), the X resource Xft.dpi
// of the display that DISPLAY names (desktops set it when the user picks a scale), the
// integer GDK_SCALE times 96, else 96. A value outside the range is passed over.
int ReadDesktopPixelsPerInch();

// A whole number in the range, else EConvertError saying what gave the text.
int ParsePixelsPerInch(const AnsiString& text, const AnsiString& source);
