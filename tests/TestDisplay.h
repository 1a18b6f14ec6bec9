#pragma once
// An Xvfb of the test's own, whose root window carries the resources a desktop would set.
// Apart from the tests: Xlib's Screen and Window would hide the platform's.

#include <memory>
#include <string>

class TestDisplay {
 public:
  // Starts the server; Ready says whether it runs (Xvfb may not be installed).
  TestDisplay();
  ~TestDisplay();
  bool Ready() const;
  // ":N", for DISPLAY.
  const std::string& Name() const;
  // The resource string as xrdb leaves it, or none at all.
  void SetResources(const char* resources);

 private:
  struct Server;
  std::unique_ptr<Server> FServer;
};
