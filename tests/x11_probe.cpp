// What the end-to-end test asks of the X server, by Xlib alone:
//   x11_probe window PID TIMEOUT_MS      the mapped top-level window of process PID
//   x11_probe match WINDOW EXPECTED.png ACTUAL.png TIMEOUT_MS [POLL_MS]
//                                        waits until the window shows exactly the picture,
//                                        looking every POLL_MS (50); on a timeout writes
//                                        what it shows and says where
//   x11_probe grab WINDOW OUT.png        writes what the window shows
//   x11_probe close WINDOW               the window manager's close request (WM_DELETE_WINDOW)
//   x11_probe resize WINDOW WIDTH HEIGHT resizes the window as a user does with its frame
//   x11_probe destroy WINDOW             destroys the window, as a window killer does
//   x11_probe click WINDOW EXPECTED.png TIMEOUT_MS COMMAND [ARGUMENT]...
//                                        runs COMMAND (xdotool click, say), waits for the X
//                                        server to take a press of a mouse button, then looks
//                                        without pause until the window shows exactly the
//                                        picture; prints the milliseconds from the press to
//                                        the picture, and from the start of COMMAND to the press
// Exit status 0 on success, 1 on failure, 2 for a wrong command line.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "Png.h"
#include "SysUtils.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Expired(Clock::time_point deadline) { return Clock::now() >= deadline; }
void Pause(int ms = 50) { ::usleep(static_cast<useconds_t>(ms) * 1000); }

std::optional<unsigned long> PidOf(Display* d, Window w) {
  Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == None) return std::nullopt;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::optional<unsigned long> pid;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return pid;
}

int FindWindow(Display* d, unsigned long pid, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a;
        if (PidOf(d, children[i]) == pid && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) {
          std::printf("0x%lx\n", children[i]);
          XFree(children);
          return 0;
        }
      }
      if (children) XFree(children);
    }
    if (Expired(deadline)) {
      std::fprintf(stderr, "x11_probe: no viewable window of process %lu\n", pid);
      return 1;
    }
    Pause();
  }
}

// A window that changes its size between the question for its size and the one for its pixels
// is refused the pixels (BadMatch): that grab fails, the next one asks again.
int PassOverErrors(Display*, XErrorEvent*) { return 0; }

// The window's pixels as 0x00RRGGBB, from a 24-bit TrueColor screen.
std::optional<Surface> Grab(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return std::nullopt;
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  if (image->red_mask != 0xFF0000 || image->green_mask != 0xFF00 || image->blue_mask != 0xFF) {
    XDestroyImage(image);
    throw Exception("the screen is not 24-bit true colour");
  }
  Surface s(a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      unsigned long p = XGetPixel(image, x, y);
      s.SetPixel(x, y, static_cast<std::uint32_t>(p & 0xFFFFFF));
    }
  XDestroyImage(image);
  return s;
}

int Match(Display* d, Window w, const char* expectedPath, const char* actualPath, int timeoutMs, int pollMs) {
  Surface expected = ReadPng(expectedPath);
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::optional<Surface> actual = Grab(d, w);
    if (actual && *actual == expected) return 0;
    if (Expired(deadline)) {
      if (!actual) {
        std::fprintf(stderr, "x11_probe: cannot read the window's pixels\n");
        return 1;
      }
      WritePng(*actual, actualPath);
      if (actual->Width() != expected.Width() || actual->Height() != expected.Height()) {
        std::fprintf(stderr, "x11_probe: the window is %d x %d, the picture %d x %d\n", actual->Width(),
                     actual->Height(), expected.Width(), expected.Height());
        return 1;
      }
      int differing = 0, fx = -1, fy = -1;
      for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
          if (actual->Pixel(x, y) != expected.Pixel(x, y) && differing++ == 0) fx = x, fy = y;
      std::fprintf(stderr,
                   "x11_probe: %d pixels differ, the first at (%d, %d): %06x on screen, %06x expected; see %s\n",
                   differing, fx, fy, actual->Pixel(fx, fy), expected.Pixel(fx, fy), actualPath);
      return 1;
    }
    Pause(pollMs);
  }
}

// The press as the server takes it, from the raw events XInput 2 tells any client that asks
// on the root window: the window's own client is told at the same moment, and a program that
// sends the press (xdotool) takes a while to start, which is no part of what is measured.
bool SelectRawPresses(Display* d) {
  int opcode, event, error, major = 2, minor = 0;
  if (!XQueryExtension(d, "XInputExtension", &opcode, &event, &error) || XIQueryVersion(d, &major, &minor) != Success)
    return false;
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
  XSync(d, False);
  return true;
}

bool AwaitRawPress(Display* d, Clock::time_point deadline) {
  while (!Expired(deadline)) {
    if (!XPending(d)) {
      Pause(0);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == GenericEvent && e.xcookie.evtype == XI_RawButtonPress) return true;
  }
  return false;
}

int Click(Display* d, Window w, const char* expectedPath, int timeoutMs, char** command) {
  const Surface expected = ReadPng(expectedPath);
  if (!SelectRawPresses(d)) {
    std::fprintf(stderr, "x11_probe: the X server has no XInput 2\n");
    return 1;
  }
  const Clock::time_point start = Clock::now();
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  pid_t child;
  if (posix_spawnp(&child, command[0], nullptr, nullptr, command, environ) != 0) {
    std::fprintf(stderr, "x11_probe: cannot run %s\n", command[0]);
    return 1;
  }
  const bool pressed = AwaitRawPress(d, deadline);
  const Clock::time_point press = Clock::now();
  bool shown = false;
  while (pressed && !shown && !Expired(deadline)) {
    const std::optional<Surface> actual = Grab(d, w);
    shown = actual && *actual == expected;
  }
  const double pressToPixels = std::chrono::duration<double, std::milli>(Clock::now() - press).count();
  int status = 0;
  const bool ran = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ran) std::fprintf(stderr, "x11_probe: %s failed\n", command[0]);
  if (!pressed) std::fprintf(stderr, "x11_probe: no press of a button came\n");
  if (pressed && !shown) std::fprintf(stderr, "x11_probe: the window does not show %s\n", expectedPath);
  if (!ran || !shown) return 1;
  std::printf("%.2f %.2f\n", pressToPixels, std::chrono::duration<double, std::milli>(press - start).count());
  return 0;
}

int GrabTo(Display* d, Window w, const char* path) {
  const std::optional<Surface> pixels = Grab(d, w);
  if (!pixels) {
    std::fprintf(stderr, "x11_probe: cannot read the window's pixels\n");
    return 1;
  }
  WritePng(*pixels, path);
  return 0;
}

int Close(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(d, w, False, NoEventMask, &e)) return 1;
  XFlush(d);
  return 0;
}

int Resize(Display* d, Window w, unsigned width, unsigned height) {
  XResizeWindow(d, w, width, height);
  XSync(d, False);
  return 0;
}

int Destroy(Display* d, Window w) {
  XDestroyWindow(d, w);
  XSync(d, False);
  return 0;
}

Window ParseWindow(const char* text) { return static_cast<Window>(std::strtoul(text, nullptr, 0)); }

}  // namespace

int main(int argc, char** argv) {
  std::string verb = argc > 1 ? argv[1] : "";
  bool fits = (verb == "window" && argc == 4) || (verb == "match" && (argc == 6 || argc == 7)) ||
              ((verb == "close" || verb == "destroy") && argc == 3) || (verb == "resize" && argc == 5) ||
              (verb == "grab" && argc == 4) || (verb == "click" && argc >= 6);
  if (!fits) {
    std::fprintf(stderr,
                 "usage: x11_probe window PID TIMEOUT_MS | match WINDOW EXPECTED.png ACTUAL.png TIMEOUT_MS [POLL_MS] | "
                 "grab WINDOW OUT.png | close WINDOW | destroy WINDOW | resize WINDOW WIDTH HEIGHT | "
                 "click WINDOW EXPECTED.png TIMEOUT_MS COMMAND [ARGUMENT]...\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(PassOverErrors);
  int status = 1;
  try {
    if (verb == "window") status = FindWindow(d, std::strtoul(argv[2], nullptr, 10), std::atoi(argv[3]));
    if (verb == "match")
      status =
          Match(d, ParseWindow(argv[2]), argv[3], argv[4], std::atoi(argv[5]), argc == 7 ? std::atoi(argv[6]) : 50);
    if (verb == "grab") status = GrabTo(d, ParseWindow(argv[2]), argv[3]);
    if (verb == "close") status = Close(d, ParseWindow(argv[2]));
    if (verb == "resize")
      status = Resize(d, ParseWindow(argv[2]), static_cast<unsigned>(std::atoi(argv[3])),
                      static_cast<unsigned>(std::atoi(argv[4])));
    if (verb == "click") status = Click(d, ParseWindow(argv[2]), argv[3], std::atoi(argv[4]), argv + 5);
    if (verb == "destroy") status = Destroy(d, ParseWindow(argv[2]));
  } catch (const Exception& e) {
    std::fprintf(stderr, "x11_probe: %s\n", e.Message().c_str());
  }
  XCloseDisplay(d);
  return status;
}
