/*
 * Starts a private Xvfb, keeps an Xlib connection to it, and answers a test's questions about the
 * windows another program maps there. The constructor forks and execs the server, reads its
 * display number from a pipe, and listens on the root for substructure events. TakeEvents gathers
 * mapped windows from that stream. The per-window queries and SendClose use the same connection
 * unchecked, so they need Started().
 */
#include "XServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

struct XServer::Connection {
  pid_t Pid = -1;
  std::string Name;
  Display* Dpy = nullptr;
};

bool XServer::Installed() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

XServer::XServer() : FConnection(std::make_unique<Connection>()) {
  int fds[2];
  if (::pipe(fds) != 0) return;
  Connection& c = *FConnection;
  c.Pid = ::fork();
  // In the child, stderr goes to /dev/null and the pipe's write end is passed by number to
  // -displayfd. A failed exec exits with 127, so the parent reads end of file and Started() stays
  // false.
  if (c.Pid == 0) {
    ::close(fds[0]);
    int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // The server writes its display number once it accepts connections.
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char ch;
  while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  ::close(fds[0]);
  if (number.empty()) return;
  c.Name = ":" + number;
  c.Dpy = XOpenDisplay(c.Name.c_str());
  if (!c.Dpy) return;
  // Windows may go away while they are asked about.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  // Substructure events on the root report maps of its children, which are the top-level windows.
  XSelectInput(c.Dpy, DefaultRootWindow(c.Dpy), SubstructureNotifyMask);
  XSync(c.Dpy, False);
}

XServer::~XServer() {
  Connection& c = *FConnection;
  if (c.Dpy) XCloseDisplay(c.Dpy);
  if (c.Pid > 0) {
    ::kill(c.Pid, SIGTERM);
    ::waitpid(c.Pid, nullptr, 0);
  }
}

bool XServer::Started() const { return FConnection->Dpy != nullptr; }
const std::string& XServer::Name() const { return FConnection->Name; }

void XServer::TakeEvents() {
  Display* d = FConnection->Dpy;
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    // Windows are only ever added; an unmapped window stays in the set.
    if (e.type == MapNotify) FMapped.insert(e.xmap.window);
  }
}

std::string XServer::Title(XWindow window) const {
  Display* d = FConnection->Dpy;
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  // The length 1024 counts 32-bit units, so up to 4096 bytes of the title are read. With format 8,
  // count is the byte count.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

TPoint XServer::Position(XWindow window) const {
  Display* d = FConnection->Dpy;
  Window child;
  int x = 0, y = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y};
}

TPoint XServer::Size(XWindow window) const {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(FConnection->Dpy, window, &a)) return {};
  return {a.width, a.height};
}

std::optional<XServer::SizeLimits> XServer::Limits(XWindow window) const {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(FConnection->Dpy, window, &hints, &supplied)) return std::nullopt;
  if (!(hints.flags & PMinSize) || !(hints.flags & PMaxSize)) return std::nullopt;
  return SizeLimits{{hints.min_width, hints.min_height}, {hints.max_width, hints.max_height}};
}

Surface XServer::Pixels(XWindow window, int width, int height) const {
  Surface pixels(width, height);
  XImage* image = XGetImage(FConnection->Dpy, window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return {};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.SetPixel(x, y, static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

void XServer::SendClose(XWindow window) const {
  Display* d = FConnection->Dpy;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // An empty event mask delivers the event to the client that created the window, the one that
  // handles a window manager's WM_DELETE_WINDOW.
  XSendEvent(d, window, False, NoEventMask, &e);
  XFlush(d);
}
