#include "Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "DisplaySession.h"
#include "WindowX11.h"

namespace {

enum class VideoState { NotStarted, Running, Unavailable };
VideoState gVideo = VideoState::NotStarted;
AnsiString gVideoProblem;
// The display connection that window events come in on, known once a window is open; -1
// before, and on video drivers other than X11 and Wayland.
int gEventFd = -1;
// Without that connection a wait looks at SDL's queue this often.
constexpr int kEventSliceMs = 40;

// SDL's reason, or that it gave none: some of its failures set no error.
AnsiString SdlReason() {
  const char* reason = SDL_GetError();
  return reason && *reason ? AnsiString(reason) : AnsiString("SDL gave no reason");
}

[[noreturn]] void FailSdl(const AnsiString& what) { throw EOutOfResources(what + ": " + SdlReason()); }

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

// Starts SDL's video with that driver alone; empty when it runs, else why not.
AnsiString StartVideo(const std::string& driver) {
  if (driver == "wayland") {
    std::optional<WaylandCompositor> compositor = ReachWaylandCompositor();
    if (!compositor) return "cannot connect to the Wayland compositor " + WaylandSocketName();
    // SDL 2.26 dereferences the missing input device while its Wayland driver starts.
    if (!compositor->HasSeat)
      return "the Wayland compositor " + compositor->Name +
             " has no seat (no keyboard, pointer or touch screen), without which SDL cannot start on it";
  }
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
  if (driver == "x11") return AnsiString("cannot connect to the X display ") + std::getenv("DISPLAY");
  return driver + ": " + SdlReason();
}

// Where the driver gives the window a framebuffer (X11: the server's shared image), the
// pixels are copied into it: exactly the pixels given, with no GPU path in between and one
// copy a frame. SDL's Wayland driver has none; there an accelerated renderer draws them from a
// streaming texture, with a software rasteriser where there is no GPU.
SDL_Renderer* RendererUnlessFramebuffer(SDL_Window* window) {
  if (SDL_GetWindowSurface(window)) return nullptr;
  SDL_ClearError();
  if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) return renderer;
  FailSdl("Cannot draw the window: it has no framebuffer and no accelerated renderer");
}

// Pixels of the window's surface per point.
int PixelsPerPoint(SDL_Window* window) {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  return w > 0 && pw > w ? pw / w : 1;
}

// Points that hold so many pixels, at least one.
int Points(int pixels, int scale) { return std::max((pixels + scale - 1) / scale, 1); }

// The X display's connection, or the Wayland compositor's: SDL's pump reads and dispatches what
// came in on it (on Wayland after flushing what the program sent), so a wait on it after a pump
// misses nothing.
int EventConnectionFd(SDL_Window* window) {
  if (const int x11 = X11ConnectionFd(window); x11 >= 0) return x11;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return -1;
  return wl_display_get_fd(info.info.wl.display);
}

WindowEvent Translate(const SDL_Event& e) {
  WindowEvent out;
  if (std::uint32_t gone = DestroyedWindow(e)) {
    out.What = WindowEvent::Destroyed;
    out.WindowId = gone;
    return out;
  }
  switch (e.type) {
    case SDL_QUIT:
      out.What = WindowEvent::Quit;
      break;
    case SDL_WINDOWEVENT:
      out.WindowId = e.window.windowID;
      switch (e.window.event) {
        // Wayland compositors configure, focus and show a window without exposing it.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.What = WindowEvent::Exposed;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          out.What = WindowEvent::CloseRequest;
          break;
        // Also when only the scale changed, the window having moved to another output.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out.What = WindowEvent::Resized;
          if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) out.Scale = PixelsPerPoint(window);
          out.Width = e.window.data1 * out.Scale;
          out.Height = e.window.data2 * out.Scale;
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

// SDL2 has no one call for it: each kind of event keeps its window in a member of its own.
std::uint32_t WindowOf(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return e.key.windowID;
    case SDL_TEXTEDITING:
      return e.edit.windowID;
    case SDL_TEXTEDITING_EXT:
      return e.editExt.windowID;
    case SDL_TEXTINPUT:
      return e.text.windowID;
    case SDL_MOUSEMOTION:
      return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      return e.button.windowID;
    case SDL_MOUSEWHEEL:
      return e.wheel.windowID;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return e.tfinger.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
      return e.drop.windowID;
    default:
      return e.type >= SDL_USEREVENT && e.type <= SDL_LASTEVENT ? e.user.windowID : 0;
  }
}

WindowEvent FromSdl(const SDL_Event& e) {
  WindowEvent out = Translate(e);
  if (!out.WindowId) out.WindowId = WindowOf(e);
  out.Native = std::make_shared<const SDL_Event>(e);
  return out;
}

}  // namespace

bool VideoAvailable() {
  if (gVideo == VideoState::NotStarted) {
    gVideo = VideoState::Unavailable;
    gVideoProblem = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    std::vector<std::string> drivers = VideoDriverOrder();
    if (!drivers.empty()) {
      // A window's pixels go into its framebuffer where the driver has one, else through a
      // renderer of the window's own (see RendererUnlessFramebuffer): SDL makes no second
      // renderer behind the window's surface.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      // Before SDL starts: SDL keeps the handler it finds and puts it back when it closes
      // its connections, which is when a late answer to its wakeup message arrives.
      TolerateMessagesToClosedWindows();
      gVideoProblem.clear();
      for (const std::string& driver : drivers) {
        AnsiString problem = StartVideo(driver);
        if (problem.empty()) {
          gVideo = VideoState::Running;
          break;
        }
        gVideoProblem += (gVideoProblem.empty() ? "" : "; ") + problem;
      }
    }
  }
  return gVideo == VideoState::Running;
}

const AnsiString& VideoProblem() { return gVideoProblem; }

void ShutdownVideo() {
  if (gVideo == VideoState::Running) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  gVideo = VideoState::NotStarted;
  gEventFd = -1;
}

NativeWindow::NativeWindow(const WindowOptions& options) {
  if (!VideoAvailable()) throw EOutOfResources("Cannot open a window: " + gVideoProblem);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.Borderless) flags |= SDL_WINDOW_BORDERLESS;
  int x = options.Position.X;
  int y = options.Position.Y;
  if (options.Origin == WindowOrigin::Centred) x = y = SDL_WINDOWPOS_CENTERED;
  if (options.Origin == WindowOrigin::SystemChoice) x = y = SDL_WINDOWPOS_UNDEFINED;
  Utf8Locale locale;
  // The window type goes with the window's creation; the hint is for this window alone.
  SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, options.Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL");
  FWidth = std::max(options.ClientWidth, 1);
  FHeight = std::max(options.ClientHeight, 1);
  FWindow = SDL_CreateWindow(AnsiToUtf8(options.Title).c_str(), x, y, FWidth, FHeight, flags);
  if (!FWindow) FailSdl("Cannot open a window");
  try {
    // Made at the size in points; the scale is known once the window is.
    FitToPixels();
    if (options.Dialog) AskForDialogFrame(FWindow);
    WatchForDestruction(FWindow);
    FId = SDL_GetWindowID(FWindow);
    FRenderer = RendererUnlessFramebuffer(FWindow);
  } catch (...) {
    SDL_DestroyWindow(FWindow);
    throw;
  }
  if (gEventFd < 0) gEventFd = EventConnectionFd(FWindow);
}

NativeWindow::~NativeWindow() {
  if (FTexture) SDL_DestroyTexture(FTexture);
  if (FRenderer) SDL_DestroyRenderer(FRenderer);
  SDL_DestroyWindow(FWindow);
}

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
  FWidth = std::max(width, 1);
  FHeight = std::max(height, 1);
  FitToPixels();
}

void NativeWindow::FitToPixels() {
  const int scale = PixelScale();
  int w = 0, h = 0;
  SDL_GetWindowSize(FWindow, &w, &h);
  const int pointsW = Points(FWidth, scale), pointsH = Points(FHeight, scale);
  if (w != pointsW || h != pointsH) SDL_SetWindowSize(FWindow, pointsW, pointsH);
}

int NativeWindow::PixelScale() const { return PixelsPerPoint(FWindow); }

void NativeWindow::SetPosition(TPoint position) {
  int x = 0, y = 0;
  SDL_GetWindowPosition(FWindow, &x, &y);
  if (x != position.X || y != position.Y) SDL_SetWindowPosition(FWindow, position.X, position.Y);
}

void NativeWindow::Present(const Surface& pixels) {
  if (pixels.Empty()) return;
  SDL_ClearError();
  if (FRenderer)
    PresentThroughRenderer(pixels);
  else
    PresentIntoFramebuffer(pixels);
}

void NativeWindow::PresentIntoFramebuffer(const Surface& pixels) {
  // Asked for each frame: a resize gives the window a new one.
  SDL_Surface* target = SDL_GetWindowSurface(FWindow);
  if (!target) FailSdl("Cannot draw the window: it has no framebuffer");
  // SDL_PIXELFORMAT_RGB888 is 0x00RRGGBB in a 32-bit word: the surface's own layout.
  SDL_Surface* source =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.Row(0)), pixels.Width(), pixels.Height(), 32,
                                         pixels.Width() * 4, SDL_PIXELFORMAT_RGB888);
  if (!source) FailSdl("Cannot draw the window: the pixels make no SDL surface");
  SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
  const int failed = SDL_BlitSurface(source, nullptr, target, nullptr);
  SDL_FreeSurface(source);
  if (failed) FailSdl("Cannot draw the window: the pixels do not go into its framebuffer");
  if (SDL_UpdateWindowSurface(FWindow) != 0)
    FailSdl("Cannot draw the window: its framebuffer does not reach the screen");
}

void NativeWindow::PresentThroughRenderer(const Surface& pixels) {
  int textureW = 0, textureH = 0;
  if (FTexture) SDL_QueryTexture(FTexture, nullptr, nullptr, &textureW, &textureH);
  if (textureW != pixels.Width() || textureH != pixels.Height()) {
    if (FTexture) SDL_DestroyTexture(std::exchange(FTexture, nullptr));
    FTexture = SDL_CreateTexture(FRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, pixels.Width(),
                                 pixels.Height());
    if (!FTexture)
      FailSdl("Cannot draw the window: no texture of " + IntToStr(pixels.Width()) + " x " + IntToStr(pixels.Height()) +
              " pixels");
    SDL_SetTextureBlendMode(FTexture, SDL_BLENDMODE_NONE);
  }
  if (SDL_UpdateTexture(FTexture, nullptr, pixels.Row(0), pixels.Width() * 4) != 0)
    FailSdl("Cannot draw the window: the pixels do not go into its texture");
  // What the pixels leave of a larger surface (a size that is no whole number of points) is
  // black, rather than what the last frame left there.
  int outputW = 0, outputH = 0;
  if (SDL_GetRendererOutputSize(FRenderer, &outputW, &outputH) != 0)
    FailSdl("Cannot draw the window: its size in pixels is unknown");
  if (outputW > pixels.Width() || outputH > pixels.Height()) {
    SDL_SetRenderDrawColor(FRenderer, 0, 0, 0, 255);
    if (SDL_RenderClear(FRenderer) != 0) FailSdl("Cannot draw the window: it cannot be cleared");
  }
  const SDL_Rect place{0, 0, pixels.Width(), pixels.Height()};
  if (SDL_RenderCopy(FRenderer, FTexture, nullptr, &place) != 0)
    FailSdl("Cannot draw the window: the texture does not go onto it");
  SDL_RenderPresent(FRenderer);
}

WindowEvent WaitWindowEvent() {
  SDL_Event e;
  if (!SDL_WaitEvent(&e)) FailSdl("Cannot wait for window events");
  return FromSdl(e);
}

std::optional<WindowEvent> PollWindowEvent() {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return std::nullopt;
  return FromSdl(e);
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
