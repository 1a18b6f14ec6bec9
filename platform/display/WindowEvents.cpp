#include "WindowEvents.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "NativeWindow.h"
#include "Video.h"
#include "WindowX11.h"

namespace {

// Without the display's connection a wait looks at SDL's queue this often.
constexpr int kEventSliceMs = 40;
// A wait in SDL looks this often whether the display is still there.
constexpr int kLostDisplaySliceMs = 250;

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
          out.What = WindowEvent::Exposed;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.What = WindowEvent::Exposed;
          out.Focus = WindowEvent::FocusGained;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.What = WindowEvent::Exposed;
          out.Focus = WindowEvent::FocusLost;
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

WindowEvent WaitWindowEvent() {
  SDL_Event e;
  // In slices: once the X display's connection broke, SDL's wait would never end. The one
  // return of SDL's timed wait is also its error; the next slice tries again.
  for (;;) {
    const bool got = SDL_WaitEventTimeout(&e, kLostDisplaySliceMs) != 0;
    ExpectDisplay();
    if (got) return FromSdl(e);
  }
}

std::optional<WindowEvent> PollWindowEvent() {
  SDL_Event e;
  const bool got = SDL_PollEvent(&e) != 0;
  // SDL's pump is where a broken connection shows: a quit on Wayland, nothing on X11.
  ExpectDisplay();
  if (!got) return std::nullopt;
  return FromSdl(e);
}

std::optional<WindowEvent> WaitWindowEventOr(std::span<const int> fds, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  std::vector<pollfd> wait;
  for (int fd : fds) wait.push_back({fd, POLLIN, 0});
  const int connection = EventConnectionFd();
  if (connection >= 0) wait.push_back({connection, POLLIN, 0});
  for (;;) {
    // SDL's pump takes in everything the display has sent, so no event is left in Xlib's
    // queue that the connection would not announce again.
    if (std::optional<WindowEvent> event = PollWindowEvent()) return event;
    int slice = -1;
    if (timeoutMs >= 0)
      slice = static_cast<int>(
          std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count()));
    if (connection < 0) slice = slice < 0 ? kEventSliceMs : std::min(slice, kEventSliceMs);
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
