// Where the windows go: the order of SDL's video drivers the environment gives, and what a
// real compositor (a weston of the test's own) announces of its seat and its outputs' scale.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "DisplaySession.h"
#include "Environment.h"
#include "TestCompositor.h"
#include "TestDisplay.h"

// Each row sets or unsets the three variables and checks VideoDriverOrder. The rows show that a
// non-empty SDL_VIDEODRIVER wins outright and is split at commas with empty entries dropped, so
// ",dummy," gives only dummy. Without it, wayland comes before x11, and each is included only when
// WAYLAND_DISPLAY or DISPLAY is non-empty. An empty string counts as unset for every variable.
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

// A headless weston offers outputs but no seat. It must still be reachable, reporting its socket
// as Name, HasSeat false and the --scale of 3. The display choice must then record why its one
// candidate was passed over.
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
  // DisplayChoice is made once and kept, so it is forgotten first to pick up the new
  // WAYLAND_DISPLAY. It is forgotten again afterwards so that later code starts fresh.
  ForgetDisplayChoice();
  ASSERT_EQ(DisplayChoice().size(), 1u);
  EXPECT_NE(DisplayChoice().front().PassedOver.find("has no seat"), std::string::npos)
      << DisplayChoice().front().PassedOver;
  ForgetDisplayChoice();

  // Weston's x11 back end opens its outputs as windows on an X server. TestDisplay provides one,
  // and without it the rest of the test cannot run.
  TestDisplay display;
  if (!display.Ready()) GTEST_SKIP() << "no Xvfb for weston's X11 back end";
  ::setenv("DISPLAY", display.Name().c_str(), 1);
  // Two outputs, the larger scale first and last: neither the first nor the last output's
  // scale is the answer by chance.
  for (const char* scales : {"2 1", "1 2"}) {
    SCOPED_TRACE(scales);
    // scales[0] and scales[2] are the single digits either side of the space. For "2 1", screen0
    // gets scale=2 and screen1 gets scale=1, and "1 2" swaps them.
    const std::string config = std::string("[output]\nname=screen0\nscale=") + scales[0] +
                               "\n[output]\nname=screen1\nscale=" + scales[2] + "\n";
    TestCompositor windowed(
        {"--backend=x11-backend.so", "--use-pixman", "--width=128", "--height=128", "--output-count=2"}, config);
    ASSERT_TRUE(windowed.Ready());
    ::setenv("WAYLAND_DISPLAY", windowed.Socket().c_str(), 1);
    std::optional<WaylandCompositor> seated = ReachWaylandCompositor();
    ASSERT_TRUE(seated);
    EXPECT_TRUE(seated->HasSeat);
    // The answer is 2 for both orders, so the largest scale is taken, not the first or the last
    // output's scale.
    EXPECT_EQ(seated->Scale, 2);
  }

  ::setenv("WAYLAND_DISPLAY", "no-such-compositor", 1);
  // A socket with no compositor behind it yields an empty optional rather than an exception.
  EXPECT_FALSE(ReachWaylandCompositor());
  ::unsetenv("WAYLAND_DISPLAY");
  ::unsetenv("DISPLAY");
}

// XDG_RUNTIME_DIR points at a fresh empty directory, so nothing answers at the default socket
// wayland-0. Its earlier value is kept and restored at the end.
TEST(DisplaySession, TheChoiceSaysWhichDriversCannotTakeTheWindowsAndIsMadeOnce) {
  const char* given = std::getenv("XDG_RUNTIME_DIR");
  const std::optional<std::string> previous = given ? std::optional<std::string>(given) : std::nullopt;
  char runtime[] = "/tmp/mrv-runtimeXXXXXX";
  ASSERT_TRUE(::mkdtemp(runtime));
  ::setenv("XDG_RUNTIME_DIR", runtime, 1);  // no compositor at the default socket
  const struct {
    const char* Chosen;  // SDL_VIDEODRIVER
    const char* X11;
    // An empty reason marks a driver that was accepted. With no SDL_VIDEODRIVER, no
    // WAYLAND_DISPLAY and no DISPLAY, no driver is listed at all.
    std::vector<std::pair<std::string, std::string>> Expected;  // driver, why passed over
  } rows[] = {
      {nullptr, nullptr, {}},
      {nullptr, ":5", {{"x11", ""}}},
      {"x11", nullptr, {{"x11", "no X display is set (DISPLAY is empty)"}}},
      {"x11", "", {{"x11", "no X display is set (DISPLAY is empty)"}}},
      {"wayland,dummy", nullptr, {{"wayland", "cannot connect to the Wayland compositor wayland-0"}, {"dummy", ""}}},
  };
  ::unsetenv("WAYLAND_DISPLAY");
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << (r.Chosen ? r.Chosen : "-") << " | " << (r.X11 ? r.X11 : "-"));
    SetOrUnset("SDL_VIDEODRIVER", r.Chosen);
    SetOrUnset("DISPLAY", r.X11);
    // Each row's environment is read only after the previous row's choice is forgotten.
    ForgetDisplayChoice();
    std::vector<std::pair<std::string, std::string>> choice;
    for (const DisplayCandidate& c : DisplayChoice()) choice.emplace_back(c.Driver, c.PassedOver);
    EXPECT_EQ(choice, r.Expected);
  }
  // Made once: a later change of the environment leaves it as it was until it is forgotten.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The new SDL_VIDEODRIVER is ignored: the last row's choice, with wayland first, stays until it
  // is forgotten.
  EXPECT_EQ(DisplayChoice().front().Driver, "wayland");
  ForgetDisplayChoice();
  EXPECT_EQ(DisplayChoice().front().Driver, "dummy");
  ForgetDisplayChoice();
  ::unsetenv("SDL_VIDEODRIVER");
  ::unsetenv("DISPLAY");
  SetOrUnset("XDG_RUNTIME_DIR", previous ? previous->c_str() : nullptr);
  ::rmdir(runtime);
}
