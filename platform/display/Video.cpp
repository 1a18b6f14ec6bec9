#include "Video.h"

#include <SDL.h>

#include <string>

#include "Cursors.h"
#include "DisplaySession.h"
#include "WindowSystem.h"
#include "WindowX11.h"

namespace {

enum class VideoState { NotStarted, Running, Unavailable, Lost };
VideoState gVideo = VideoState::NotStarted;
AnsiString gVideoProblem;
// The display SDL started on, for what its loss says.
AnsiString gDisplayName;
WindowSystemConnection gConnection;

// SDL's reason, or that it gave none: some of its failures set no error.
AnsiString SdlReason() {
  const char* reason = SDL_GetError();
  return reason && *reason ? AnsiString(reason) : AnsiString("SDL gave no reason");
}

// Starts SDL's video with that driver alone; empty when it runs, else why not.
AnsiString StartOn(const DisplayCandidate& candidate) {
  if (!candidate.PassedOver.empty()) return candidate.PassedOver;
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, candidate.Driver.c_str(), SDL_HINT_OVERRIDE);
  SDL_ClearError();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
  if (candidate.Driver == "x11") return "cannot connect to the X display " + candidate.DisplayName;
  return candidate.Driver + ": " + SdlReason();
}

AnsiString WhatWasLost() {
  if (gConnection.X11) return "The X display " + gDisplayName + " went away";
  return "The connection to the Wayland compositor " + gDisplayName + " was lost";
}

}  // namespace

bool VideoAvailable() {
  if (gVideo != VideoState::NotStarted) return gVideo == VideoState::Running;
  gVideo = VideoState::Unavailable;
  gVideoProblem = "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  const std::vector<DisplayCandidate>& candidates = DisplayChoice();
  if (candidates.empty()) return false;
  // A window's pixels go into its framebuffer where the driver has one, else through a
  // renderer of the window's own (Present.h): SDL makes no second renderer behind the
  // window's surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Closing the last window is a close request the form may refuse (OnCloseQuery), not a
  // request to quit that would end the program whatever the form answered.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Before SDL starts: SDL keeps the handler it finds and puts it back when it closes its
  // connections, which is when a late answer to its wakeup message arrives.
  TolerateMessagesToClosedWindows();
  gVideoProblem.clear();
  for (const DisplayCandidate& candidate : candidates) {
    AnsiString problem = StartOn(candidate);
    if (problem.empty()) {
      gVideo = VideoState::Running;
      gDisplayName = candidate.DisplayName;
      return true;
    }
    gVideoProblem += (gVideoProblem.empty() ? "" : "; ") + problem;
  }
  return false;
}

const AnsiString& VideoProblem() { return gVideoProblem; }

void ShutdownVideo() {
  FreePointerCursors(gVideo == VideoState::Lost);
  if (gVideo == VideoState::Running) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  gVideo = VideoState::NotStarted;
  gConnection = {};
  ForgetDisplayChoice();
}

void LearnEventConnection(SDL_Window* window) {
  if (gConnection.Fd < 0) gConnection = ConnectionOf(window);
}

int EventConnectionFd() { return gConnection.Fd; }

void ExpectDisplay() {
  if (gVideo == VideoState::Running && ConnectionLost(gConnection)) {
    gVideo = VideoState::Lost;
    gVideoProblem = WhatWasLost();
  }
  if (gVideo == VideoState::Lost) throw EDisplayLost(gVideoProblem);
}

bool DisplayLost() { return gVideo == VideoState::Lost; }

void FailSdl(const AnsiString& what) { throw EOutOfResources(what + ": " + SdlReason()); }
