#pragma once
// A weston of the test's own, on a socket of its own: headless (no seat) or on an X display
// (its X11 back end, which gives it a seat).

#include <string>
#include <vector>

class TestCompositor {
 public:
  // Whether weston and weston-info are installed; the tests skip without them.
  static bool Installed();
  // Starts weston with these options and waits until it offers windows; Ready says whether
  // it does (when not, the destructor shows weston's log). With a config (the text of a
  // weston.ini: its outputs' names and scales), weston reads it instead of none.
  explicit TestCompositor(const std::vector<std::string>& options, const std::string& config = "");
  ~TestCompositor();
  TestCompositor(const TestCompositor&) = delete;
  TestCompositor& operator=(const TestCompositor&) = delete;
  bool Ready() const { return FReady; }
  // For WAYLAND_DISPLAY.
  const std::string& Socket() const { return FSocket; }

 private:
  int FPid = 0;
  bool FReady = false;
  std::string FRuntime, FSocket;
};
