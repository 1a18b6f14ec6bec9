// Where the windows go: the order of SDL's video drivers the environment gives, and what a
// real compositor (a weston of the test's own) announces of its seat and its outputs' scale.

#include <gtest/gtest.h>

#include <cstdlib>

#include "DisplaySession.h"
#include "Environment.h"
#include "TestCompositor.h"
#include "TestDisplay.h"

TEST(DisplaySession, TheDriversComeFromTheEnvironmentWaylandFirst) {
  const struct {
    const char* Chosen;  // SDL_VIDEODRIVER
    const char* Wayland;
    const char* X11;
    std::vector<std::string> Expected;
  } rows[] = {
      {nullptr, nullptr, nullptr, {}},
      {nullptr, "wayland-0", nullptr, {"wayland"}},
      {nullptr, nullptr, ":0", {"x11"}},
      {nullptr, "wayland-0", ":0", {"wayland", "x11"}},
      {nullptr, "", ":0", {"x11"}},
      {"x11", "wayland-0", ":0", {"x11"}},
      {"wayland,x11", nullptr, nullptr, {"wayland", "x11"}},
      {",dummy,", nullptr, nullptr, {"dummy"}},
      {"", "wayland-0", nullptr, {"wayland"}},  // empty is unset
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << (r.Chosen ? r.Chosen : "-") << " | " << (r.Wayland ? r.Wayland : "-") << " | "
                                      << (r.X11 ? r.X11 : "-"));
    SetOrUnset("SDL_VIDEODRIVER", r.Chosen);
    SetOrUnset("WAYLAND_DISPLAY", r.Wayland);
    SetOrUnset("DISPLAY", r.X11);
    EXPECT_EQ(VideoDriverOrder(), r.Expected);
  }
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("DISPLAY");
}

TEST(DisplaySession, ACompositorTellsItsSeatAndItsLargestOutputScale) {
  if (!TestCompositor::Installed()) GTEST_SKIP() << "no weston";
  TestCompositor headless({"--backend=headless-backend.so", "--scale=3"});
  ASSERT_TRUE(headless.Ready());
  ::setenv("WAYLAND_DISPLAY", headless.Socket().c_str(), 1);
  std::optional<WaylandCompositor> seatless = ReachWaylandCompositor();
  ASSERT_TRUE(seatless);
  EXPECT_EQ(seatless->Name, headless.Socket());
  EXPECT_FALSE(seatless->HasSeat);
  EXPECT_EQ(seatless->Scale, 3);

  TestDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb for weston's X11 back end";
  ::setenv("DISPLAY", display.Name().c_str(), 1);
  // Two outputs, the larger scale first and last: neither the first nor the last output's
  // scale is the answer by chance.
  for (const char* scales : {"2 1", "1 2"}) {
    SCOPED_TRACE(scales);
    const std::string config = std::string("[output]\nname=screen0\nscale=") + scales[0] +
                               "\n[output]\nname=screen1\nscale=" + scales[2] + "\n";
    TestCompositor windowed(
        {"--backend=x11-backend.so", "--use-pixman", "--width=128", "--height=128", "--output-count=2"}, config);
    ASSERT_TRUE(windowed.Ready());
    ::setenv("WAYLAND_DISPLAY", windowed.Socket().c_str(), 1);
    std::optional<WaylandCompositor> seated = ReachWaylandCompositor();
    ASSERT_TRUE(seated);
    EXPECT_TRUE(seated->HasSeat);
    EXPECT_EQ(seated->Scale, 2);
  }

  ::setenv("WAYLAND_DISPLAY", "no-such-compositor", 1);
  EXPECT_FALSE(ReachWaylandCompositor());
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("DISPLAY");
}
