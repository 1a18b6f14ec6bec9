#include "Window.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "WindowX11.h"

namespace {

enum class VideoState { NotStarted, Running, Unavailable };
VideoState gVideo = VideoState::NotStarted;
AnsiString gVideoProblem;
// The display connection that window events come in on, known once a window is open; -1
// before, and on video drivers whose connection SDL does not give.
int gEventFd = -1;
// Without that connection a wait looks at SDL's queue this often.
constexpr int kEventSliceMs = 40;

[[noreturn]] void FailSdl(const AnsiString& what) { throw EOutOfResources(what + ": " + SDL_GetError()); }

// Xlib makes window properties of a title through the C library's character type locale.
// In the "C" locale a program starts in, it would hand the window manager a UTF-8 title as
// Latin-1 and leave the UTF-8 one out; while a title is set, the locale is a UTF-8 one.
class Utf8Locale {
 public:
  Utf8Locale() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    FSaved = current ? current : "C";
    if (FSaved == "C" || FSaved == "POSIX") std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  ~Utf8Locale() { std::setlocale(LC_CTYPE, FSaved.c_str()); }
  Utf8Locale(const Utf8Locale&) = delete;
  Utf8Locale& operator=(const Utf8Locale&) = delete;

 private:
  std::string FSaved;
};

bool IsInvisibleDriver(const char* name) {
  return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

WindowEvent Translate(const SDL_Event& e) {
  WindowEvent out;
  switch (e.type) {
    case SDL_QUIT:
      out.What = WindowEvent::Quit;
      break;
    case SDL_WINDOWEVENT:
      out.WindowId = e.window.windowID;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          out.What = WindowEvent::Exposed;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          out.What = WindowEvent::CloseRequest;
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.What = WindowEvent::Resized;
          out.Width = e.window.data1;
          out.Height = e.window.data2;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Without a window manager nobody else turns Alt+F4 into a close request.
      if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) {
        out.What = WindowEvent::CloseRequest;
        out.WindowId = e.key.windowID;
      }
      break;
    default:
      break;
  }
  return out;
}

}  // namespace

bool VideoAvailable() {
  if (gVideo == VideoState::NotStarted) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
      gVideo = VideoState::Unavailable;
      gVideoProblem = "there is no display (DISPLAY is not set)";
    } else {
      // Window surfaces straight into the X server's image: what is presented is exactly
      // the pixels given, with no GPU path in between.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      // Before SDL starts: SDL keeps the handler it finds and puts it back when it closes
      // its connections, which is when a late answer to its wakeup message arrives.
      TolerateMessagesToClosedWindows();
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        gVideo = VideoState::Unavailable;
        gVideoProblem = SDL_GetError();
      } else if (!std::getenv("SDL_VIDEODRIVER") && IsInvisibleDriver(SDL_GetCurrentVideoDriver())) {
        // SDL falls back to a driver without a screen when it cannot reach the display;
        // its windows would be seen by nobody.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        gVideo = VideoState::Unavailable;
        const char* display = std::getenv("DISPLAY");
        gVideoProblem =
            AnsiString("cannot connect to the display ") + (display ? display : std::getenv("WAYLAND_DISPLAY"));
      } else {
        gVideo = VideoState::Running;
      }
    }
  }
  return gVideo == VideoState::Running;
}

void ShutdownVideo() {
  if (gVideo == VideoState::Running) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  gVideo = VideoState::NotStarted;
  gEventFd = -1;
}

NativeWindow::NativeWindow(const WindowOptions& options) {
  if (!VideoAvailable()) throw EOutOfResources("Cannot open a window: " + gVideoProblem);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.Borderless) flags |= SDL_WINDOW_BORDERLESS;
  int x = options.Position.X;
  int y = options.Position.Y;
  if (options.Origin == WindowOrigin::Centred) x = y = SDL_WINDOWPOS_CENTERED;
  if (options.Origin == WindowOrigin::SystemChoice) x = y = SDL_WINDOWPOS_UNDEFINED;
  Utf8Locale locale;
  // The window type goes with the window's creation; the hint is for this window alone.
  SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, options.Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  FWindow = SDL_CreateWindow(AnsiToUtf8(options.Title).c_str(), x, y, std::max(options.ClientWidth, 1),
                             std::max(options.ClientHeight, 1), flags);
  if (!FWindow) FailSdl("Cannot open a window");
  if (options.Dialog) AskForDialogFrame(FWindow);
  FId = SDL_GetWindowID(FWindow);
  if (gEventFd < 0) gEventFd = EventConnectionFd(FWindow);
}

NativeWindow::~NativeWindow() { SDL_DestroyWindow(FWindow); }

void NativeWindow::Show() { SDL_ShowWindow(FWindow); }

void NativeWindow::Hide() { SDL_HideWindow(FWindow); }

void NativeWindow::SetTitle(const AnsiString& title) {
  Utf8Locale locale;
  SDL_SetWindowTitle(FWindow, AnsiToUtf8(title).c_str());
}

void NativeWindow::SetIcon(const IconImage& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon.Pixels.data()), icon.Width,
                                                            icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) FailSdl("Cannot set the window's icon");
  SDL_SetWindowIcon(FWindow, surface);
  SDL_FreeSurface(surface);
}

// Both leave an unchanged window alone, so what the user did to it does not come back as a
// request to do it again.
void NativeWindow::SetClientSize(int width, int height) {
  int w = 0, h = 0;
  SDL_GetWindowSize(FWindow, &w, &h);
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (w != width || h != height) SDL_SetWindowSize(FWindow, width, height);
}

void NativeWindow::SetPosition(TPoint position) {
  int x = 0, y = 0;
  SDL_GetWindowPosition(FWindow, &x, &y);
  if (x != position.X || y != position.Y) SDL_SetWindowPosition(FWindow, position.X, position.Y);
}

void NativeWindow::Present(const Surface& pixels) {
  if (pixels.Empty()) return;
  SDL_Surface* target = SDL_GetWindowSurface(FWindow);
  if (!target) FailSdl("Cannot draw the window");
  // SDL_PIXELFORMAT_RGB888 is 0x00RRGGBB in a 32-bit word: the surface's own layout.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.Row(0)), pixels.Width(), pixels.Height(), 32,
                                         pixels.Width() * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) FailSdl("Cannot draw the window");
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  int failed = SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  if (failed || SDL_UpdateWindowSurface(FWindow) != 0) FailSdl("Cannot draw the window");
}

WindowEvent WaitWindowEvent() {
  SDL_Event e;
  if (!SDL_WaitEvent(&e)) FailSdl("Cannot wait for window events");
  return Translate(e);
}

std::optional<WindowEvent> PollWindowEvent() {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return std::nullopt;
  return Translate(e);
}

std::optional<WindowEvent> WaitWindowEventOr(std::span<const int> fds, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::vector<pollfd> wait;
  for (int fd : fds) wait.push_back({fd, POLLIN, 0});
  if (gEventFd >= 0) wait.push_back({gEventFd, POLLIN, 0});
  for (;;) {
    // SDL's pump takes in everything the display has sent, so no event is left in Xlib's
    // queue that the connection would not announce again.
    if (std::optional<WindowEvent> event = PollWindowEvent()) return event;
    int slice = -1;
    if (timeoutMs >= 0)
      slice = static_cast<int>(
          std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    if (gEventFd < 0) slice = slice < 0 ? kEventSliceMs : std::min(slice, kEventSliceMs);
    const int ready = ::poll(wait.data(), wait.size(), slice);
    if (ready < 0 && errno != EINTR)
      throw EOutOfResources(AnsiString("Cannot wait for window events: ") + std::strerror(errno));
    // A signal, or one of the caller's descriptors: the caller looks.
    if (ready < 0 || std::any_of(wait.begin(), wait.begin() + static_cast<std::ptrdiff_t>(fds.size()),
                                 [](const pollfd& p) { return p.revents != 0; }))
      return PollWindowEvent();
    if (timeoutMs >= 0 && Clock::now() >= deadline) return PollWindowEvent();
  }
}
