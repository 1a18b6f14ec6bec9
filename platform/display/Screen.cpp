/*
 * Works out the screen's density in pixels per inch and keeps it in the program's one TScreen.
 * ReadDesktopDensity tries the override variable, a Wayland compositor's output scale, Xft.dpi and
 * GDK_SCALE in that order, each value checked against 24 to 960. TScreen reads it on first use,
 * and PixelsPerInchAtScale follows a window's scale only when the density came from output scale.
 */
#include "Screen.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "DisplaySession.h"
#include "XResources.h"

namespace {

constexpr int kClassicPixelsPerInch = 96;

TScreen gScreen;

bool InRange(long long value) { return value >= kMinPixelsPerInch && value <= kMaxPixelsPerInch; }

// A whole decimal number with nothing else around it but blanks.
std::optional<long long> WholeNumber(const char* text) {
  errno = 0;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 10);
  // errno is zeroed first so an earlier error is not taken for an out-of-range value here.
  if (end == text || errno == ERANGE) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  // Trailing blanks pass and anything else fails: "96 " gives 96, "96dpi" gives none.
  if (*end) return std::nullopt;
  return value;
}

// Xft.dpi may be written with a fraction ("96.0", "144.5"); it is rounded.
std::optional<int> XftDensity(const std::string& text) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(value)) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return std::nullopt;
  long long rounded = std::llround(value);
  if (!InRange(rounded)) return std::nullopt;
  return static_cast<int>(rounded);
}

// A compositor's outputs, where the windows go there.
std::optional<int> OutputDensity() {
  for (const DisplayCandidate& candidate : DisplayChoice()) {
    // Only the first candidate not passed over counts; if it is no Wayland compositor or its scale
    // is out of range, no output density is used.
    if (!candidate.PassedOver.empty()) continue;
    if (candidate.Driver != "wayland" || !InRange(candidate.Compositor->Scale * kClassicPixelsPerInch))
      return std::nullopt;
    return candidate.Compositor->Scale * kClassicPixelsPerInch;
  }
  return std::nullopt;
}

// GDK_SCALE is a whole factor, as the toolkit that defines it reads it.
std::optional<int> GdkDensity(const char* text) {
  std::optional<long long> factor = WholeNumber(text);
  // A factor of 2 gives 192; 11 would give 1056, out of range, so it is passed over.
  if (!factor || *factor < 1 || !InRange(*factor * kClassicPixelsPerInch)) return std::nullopt;
  return static_cast<int>(*factor * kClassicPixelsPerInch);
}

}  // namespace

TScreen* Screen = &gScreen;

int TScreen::PixelsPerInch() {
  if (!FDensity) FDensity = ReadDesktopDensity();
  return FDensity->PixelsPerInch;
}

void TScreen::SetPixelsPerInch(int value) {
  // Parsing the value makes one out of range throw EConvertError; a density set here never follows
  // a window's scale.
  FDensity = DesktopDensity{ParsePixelsPerInch(IntToStr(value), "The screen's density"), false};
}

int TScreen::PixelsPerInchAtScale(int scale) {
  const int fixed = PixelsPerInch();
  // The widening keeps a large scale from overflowing before the range check; with an
  // output-derived density, scale 2 gives 192.
  if (!FDensity->PerOutputScale || !InRange(static_cast<long long>(scale) * kClassicPixelsPerInch)) return fixed;
  return scale * kClassicPixelsPerInch;
}

int ParsePixelsPerInch(const AnsiString& text, const AnsiString& source) {
  std::optional<long long> value = WholeNumber(text.c_str());
  if (!value || !InRange(*value))
    throw EConvertError(source + ": '" + text + "' is no density; give a whole number of pixels per inch from " +
                        IntToStr(kMinPixelsPerInch) + " to " + IntToStr(kMaxPixelsPerInch));
  return static_cast<int>(*value);
}

DesktopDensity ReadDesktopDensity() {
  if (const char* own = std::getenv(kPixelsPerInchVariable); own && *own)
    return {ParsePixelsPerInch(own, kPixelsPerInchVariable), false};
  if (std::optional<int> density = OutputDensity()) return {*density, true};
  if (std::optional<std::string> xft = DesktopXResource("Xft.dpi", "Xft.Dpi"))
    if (std::optional<int> density = XftDensity(*xft)) return {*density, false};
  if (const char* scale = std::getenv("GDK_SCALE"))
    if (std::optional<int> density = GdkDensity(scale)) return {*density, false};
  return {kClassicPixelsPerInch, false};
}
