/*
 * Decides where the program's windows go: the environment orders SDL's video drivers, and for
 * Wayland a short connection of its own asks the compositor whether it has a seat and what its
 * largest output scale is. The registry listener notes the seat and binds each output of version 2
 * or later, and the outputs' scale events raise the shared Announced record during the two round
 * trips. DisplayChoice builds one candidate per driver and caches the list in gChoice until
 * ForgetDisplayChoice clears it.
 */
#include "DisplaySession.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Owned.h"

namespace {

// Filled only by the listeners during the round trips. Scale starts at 1, so outputs of scale 1
// and 2 give 2, and no outputs at all give 1.
struct Announced {
  bool Seat = false;
  int Scale = 1;
  std::vector<wl_output*> Outputs;
};

// Empty handlers fill the listener's slots, since libwayland calls the function of every event an
// output sends.
void OutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                    const char*, const char*, std::int32_t) {}
void OutputMode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void OutputDone(void*, wl_output*) {}
void OutputScale(void* data, wl_output*, std::int32_t factor) {
  auto& announced = *static_cast<Announced*>(data);
  announced.Scale = std::max(announced.Scale, static_cast<int>(factor));
}
void OutputName(void*, wl_output*, const char*) {}
void OutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    OutputName, OutputDescription};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto& announced = *static_cast<Announced*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0) announced.Seat = true;
  // Outputs tell their scale from version 2 on.
  if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
    // Bound at version 2 even when the server offers more, so the output sends no events newer
    // than that version.
    auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(output, &kOutputListener, &announced);
    announced.Outputs.push_back(output);
  }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// An empty optional means nothing is decided yet; an empty vector inside it means decided, with no
// driver to try.
std::optional<std::vector<DisplayCandidate>> gChoice;

// Drivers other than "x11" and "wayland" are not checked: PassedOver stays empty and DisplayName
// is the driver's name.
DisplayCandidate Candidate(const std::string& driver) {
  DisplayCandidate candidate{driver, {}, driver, std::nullopt};
  if (driver == "x11") {
    const char* display = std::getenv("DISPLAY");
    if (display && *display)
      candidate.DisplayName = display;
    else
      candidate.PassedOver = "no X display is set (DISPLAY is empty)";
  } else if (driver == "wayland") {
    candidate.DisplayName = WaylandSocketName();
    candidate.Compositor = ReachWaylandCompositor();
    if (!candidate.Compositor)
      candidate.PassedOver = "cannot connect to the Wayland compositor " + candidate.DisplayName;
    else if (!candidate.Compositor->HasSeat)
      candidate.PassedOver =
          "the Wayland compositor " + candidate.DisplayName +
          " has no seat (no keyboard, pointer or touch screen), without which SDL cannot start on it";
  }
  return candidate;
}

}  // namespace

std::vector<std::string> VideoDriverOrder() {
  std::vector<std::string> drivers;
  // "wayland,,x11" gives wayland then x11, with empty items dropped; while this is set,
  // WAYLAND_DISPLAY and DISPLAY are not looked at.
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && *chosen) {
    std::istringstream list(chosen);
    for (std::string driver; std::getline(list, driver, ',');)
      if (!driver.empty()) drivers.push_back(driver);
    return drivers;
  }
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland && *wayland) drivers.push_back("wayland");
  if (const char* x11 = std::getenv("DISPLAY"); x11 && *x11) drivers.push_back("x11");
  return drivers;
}

AnsiString WaylandSocketName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name && *name ? name : "wayland-0";
}

std::optional<WaylandCompositor> ReachWaylandCompositor() {
  Owned<wl_display*, wl_display_disconnect> display(wl_display_connect(nullptr));
  if (!display) return std::nullopt;
  Owned<wl_registry*, wl_registry_destroy> registry(wl_display_get_registry(display));
  Announced announced;
  wl_registry_add_listener(registry, &kRegistryListener, &announced);
  // The first round trip brings the globals, the second what the outputs bound in it say.
  const bool answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
  // The outputs are destroyed whether or not both answered, and before the registry and display
  // are released at the function's end.
  for (wl_output* output : announced.Outputs) wl_output_destroy(output);
  if (!answered) return std::nullopt;
  return WaylandCompositor{WaylandSocketName(), announced.Seat, announced.Scale};
}

// The reference stays valid until ForgetDisplayChoice resets the cache.
const std::vector<DisplayCandidate>& DisplayChoice() {
  if (!gChoice) {
    gChoice.emplace();
    for (const std::string& driver : VideoDriverOrder()) gChoice->push_back(Candidate(driver));
  }
  return *gChoice;
}

void ForgetDisplayChoice() { gChoice.reset(); }
