// The screen's density, from each of its sources in turn: our own variable, the scale of a
// Wayland compositor's outputs (a weston of the test's own), the desktop's X resource Xft.dpi
// (on an Xvfb display of the test's own), GDK_SCALE, the classic 96.

#include <gtest/gtest.h>

#include <cstdlib>

#include "DisplaySession.h"
#include "Environment.h"
#include "Screen.h"
#include "TestCompositor.h"
#include "TestDisplay.h"

TEST(ScreenDensity, ComesFromTheFirstSourceThatGivesOne) {
  TestDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb to hold the desktop's resources";
  ::setenv("DISPLAY", display.Name().c_str(), 1);
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("SDL_VIDEODRIVER");
  ForgetDisplayChoice();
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

TEST(ScreenDensity, WhereTheWindowsGoToWaylandItIsTheOutputsScale) {
  TestDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb for the desktop's resources and weston's X11 back end";
  ::setenv("DISPLAY", display.Name().c_str(), 1);
  display.SetResources("Xft.dpi:\t144\n");
  ::setenv("GDK_SCALE", "3", 1);
  ::unsetenv(kPixelsPerInchVariable);
  ::unsetenv("SDL_VIDEODRIVER");
  if (!TestCompositor::Installed()) GTEST_SKIP() << "no weston";
  TestCompositor seated({"--backend=x11-backend.so", "--use-pixman", "--width=128", "--height=128", "--scale=2"});
  ASSERT_TRUE(seated.Ready());
  ::setenv("WAYLAND_DISPLAY", seated.Socket().c_str(), 1);
  // Where the windows go is decided once a process; each change of it here is looked at anew.
  ForgetDisplayChoice();
  DesktopDensity density = ReadDesktopDensity();
  EXPECT_EQ(density.PixelsPerInch, 192);
  EXPECT_TRUE(density.PerOutputScale);
  TScreen screen;
  EXPECT_EQ(screen.PixelsPerInch(), 192);
  EXPECT_EQ(screen.PixelsPerInchAtScale(1), 96) << "a window on an output of scale 1";
  EXPECT_EQ(screen.PixelsPerInchAtScale(3), 288);

  // X11 chosen, or our own variable: the density stays whatever the scale.
  ::setenv("SDL_VIDEODRIVER", "x11", 1);
  ForgetDisplayChoice();
  EXPECT_EQ(ReadDesktopDensity().PixelsPerInch, 144);
  ::unsetenv("SDL_VIDEODRIVER");
  ::setenv(kPixelsPerInchVariable, "120", 1);
  TScreen own;
  EXPECT_EQ(own.PixelsPerInch(), 120);
  EXPECT_EQ(own.PixelsPerInchAtScale(2), 120);
  ::unsetenv(kPixelsPerInchVariable);

  // A compositor without a seat takes no windows: they go to X11, and so does the density.
  TestCompositor seatless({"--backend=headless-backend.so", "--scale=2"});
  ASSERT_TRUE(seatless.Ready());
  ::setenv("WAYLAND_DISPLAY", seatless.Socket().c_str(), 1);
  ForgetDisplayChoice();
  density = ReadDesktopDensity();
  EXPECT_EQ(density.PixelsPerInch, 144);
  EXPECT_FALSE(density.PerOutputScale);
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("GDK_SCALE");
  ::unsetenv("DISPLAY");
  ForgetDisplayChoice();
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
