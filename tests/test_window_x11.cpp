// A message to a window that is already gone, as SDL's wakeup of its event wait can be, does
// not end the program; any other X error still reaches Xlib's default handler.

#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None) would replace.
#include <X11/Xlib.h>

#include <cstdlib>

#include "TestDisplay.h"
#include "WindowX11.h"

namespace {

// A window that a connection made and destroyed: the server no longer knows its id.
Window ClosedWindow(const char* name) {
  Display* display = XOpenDisplay(name);
  Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(display, w);
  XCloseDisplay(display);
  return w;
}

// On a connection of its own, as SDL's wakeup message goes; request is what is sent.
template <class Request>
void OnNewConnection(const char* name, Request request) {
  Display* display = XOpenDisplay(name);
  request(display);
  XSync(display, False);
  XCloseDisplay(display);
}

void Message(Display* display, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.format = 32;
  XSendEvent(display, w, False, NoEventMask, &e);
}

}  // namespace

TEST(XErrors, AMessageToAClosedWindowIsPassedOverAndOtherErrorsAreNot) {
  TestDisplay server;
  if (!server.Ready()) GTEST_SKIP() << "no Xvfb";
  const char* name = server.Name().c_str();
  const Window gone = ClosedWindow(name);
  auto message = [&](Display* d) { Message(d, gone); };
  auto map = [&](Display* d) { XMapWindow(d, gone); };

  EXPECT_EXIT(OnNewConnection(name, message), testing::ExitedWithCode(1), "BadWindow");
  TolerateMessagesToClosedWindows();
  OnNewConnection(name, message);
  EXPECT_EXIT(OnNewConnection(name, map), testing::ExitedWithCode(1), "X_MapWindow");
}
