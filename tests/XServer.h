#pragma once
// A virtual X server of a test's own (Xvfb on the display number it picks), and what a test
// asks about the windows on it. Xlib's names stay in XServer.cpp, away from the platform's.

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Surface.h"
#include "Types.h"

using XWindow = unsigned long;

class XServer {
 public:
  // Starts the server; Started() says whether it runs and a connection to it is open.
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  static bool Installed();
  bool Started() const;
  // ":N", for DISPLAY.
  const std::string& Name() const;

  // Reads what happened so far: every top-level window mapped since the start.
  void TakeEvents();
  const std::set<XWindow>& Mapped() const { return FMapped; }

  std::string Title(XWindow window) const;  // _NET_WM_NAME
  TPoint Position(XWindow window) const;    // of the top-left pixel, on the screen
  TPoint Size(XWindow window) const;
  // The minimum and maximum sizes of WM_NORMAL_HINTS, when the window gives both.
  struct SizeLimits {
    TPoint Min, Max;
  };
  std::optional<SizeLimits> Limits(XWindow window) const;
  Surface Pixels(XWindow window, int width, int height) const;
  // The window manager's close request: WM_PROTOCOLS with WM_DELETE_WINDOW.
  void SendClose(XWindow window) const;

 private:
  struct Connection;
  std::unique_ptr<Connection> FConnection;
  std::set<XWindow> FMapped;
};
