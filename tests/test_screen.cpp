// The screen's density, from each of its sources in turn: our own variable, the desktop's X
// resource Xft.dpi (on an Xvfb display of the test's own), GDK_SCALE, the classic 96.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Screen.h"
#include "TestDisplay.h"

namespace {

void SetOrUnset(const char* name, const char* value) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}

}  // namespace

TEST(ScreenDensity, ComesFromTheFirstSourceThatGivesOne) {
  TestDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb to hold the desktop's resources";
  ::setenv("DISPLAY", display.Name().c_str(), 1);
  const struct {
    const char* Own;        // MURVANE_DPI
    const char* Resources;  // on the display
    const char* GdkScale;
    int Expected;
  } rows[] = {
      {nullptr, nullptr, nullptr, 96},
      {nullptr, nullptr, "2", 192},
      {nullptr, nullptr, "1.5", 96},  // the toolkit's factor is whole
      {nullptr, nullptr, "0", 96},
      {nullptr, "Xft.dpi:\t144\n", "2", 144},
      {nullptr, "Xft.antialias:\t1\nXft.dpi:\t120.6\nXft.hinting:\t1\n", nullptr, 121},
      {nullptr, "*dpi:\t168\n", nullptr, 168},  // a loose binding matches too
      {nullptr, "Xft.dpi:\t5000\n", "2", 192},  // no density a screen has: passed over
      {nullptr, "Xft.dpi:\tlarge\n", nullptr, 96},
      {nullptr, "Xcursor.size:\t48\n", "3", 288},
      {"", "Xft.dpi:\t144\n", nullptr, 144},  // empty is unset
      {"72", "Xft.dpi:\t144\n", "2", 72},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << (r.Own ? r.Own : "-") << " | " << (r.Resources ? r.Resources : "-") << " | "
                                      << (r.GdkScale ? r.GdkScale : "-"));
    SetOrUnset(kPixelsPerInchVariable, r.Own);
    SetOrUnset("GDK_SCALE", r.GdkScale);
    display.SetResources(r.Resources);
    EXPECT_EQ(ReadDesktopDensity().PixelsPerInch, r.Expected);
  }

  // Read once: the desktop changing later does not rescale what the screen says.
  ::unsetenv(kPixelsPerInchVariable);
  ::unsetenv("GDK_SCALE");
  display.SetResources("Xft.dpi:\t144\n");
  TScreen screen;
  EXPECT_EQ(screen.PixelsPerInch(), 144);
  display.SetResources("Xft.dpi:\t192\n");
  EXPECT_EQ(screen.PixelsPerInch(), 144);
  ::unsetenv("DISPLAY");
}

TEST(ScreenDensity, OurOwnVariableMustHoldADensity) {
  ::unsetenv("DISPLAY");
  for (const char* bad : {"abc", "96dpi", "0", "-96", "23", "961", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    ::setenv(kPixelsPerInchVariable, bad, 1);
    try {
      ReadDesktopDensity().PixelsPerInch;
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_NE(e.Message().find("MURVANE_DPI: '" + AnsiString(bad) + "' is no density"), AnsiString::npos)
          << e.Message();
    }
  }
  for (const char* good : {"24", " 144", "960"}) {
    ::setenv(kPixelsPerInchVariable, good, 1);
    EXPECT_EQ(ReadDesktopDensity().PixelsPerInch, std::atoi(good)) << good;
  }
  TScreen screen;
  EXPECT_THROW(screen.SetPixelsPerInch(1000), EConvertError);
  screen.SetPixelsPerInch(120);
  EXPECT_EQ(screen.PixelsPerInch(), 120) << "set, not read";
}
