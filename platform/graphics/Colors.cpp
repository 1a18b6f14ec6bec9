/*
 * Keeps a live system colour table as a copy of a fixed default table. GetSysColor and ColorToRGB
 * read that copy, SetSysColor writes it, and ResetSysColors restores it, so every caller in the
 * program shares one scheme. ResolvePixel chains ColorToRGB with ColorToPixel, which gives a
 * painter one path from any TColor to a pixel. Names and colours are matched through a single
 * table of pairs, searched from the start in either direction; ColorIdents lists that table's
 * names.
 */
#include "Colors.h"

#include <array>
#include <utility>

namespace {

// One entry per TSysColorIndex, in enum order, so that entry i is the value of SysColor(i). It
// stays constant so that ResetSysColors has something to copy back.
constexpr std::array<TColor, kSysColorCount> kDefaultSysColors = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(212, 208, 200)};

// The live table. A stored system colour keeps only its index, so a SetSysColor here changes what
// every later ColorToRGB gives for it, including colours saved before the change.
std::array<TColor, kSysColorCount> gSysColors = kDefaultSysColors;

// Both lookups scan this array from the start and take the first match. The aliases clLtGray and
// clDkGray have no rows, so IdentToColor does not take them, and ColorToIdent(clSilver) gives
// "clSilver". A value with no row, such as RGB(1, 2, 3), gives nullopt.
const std::pair<TColor, const char*> kColorNames[] = {{clBlack, "clBlack"},
                                                      {clMaroon, "clMaroon"},
                                                      {clGreen, "clGreen"},
                                                      {clOlive, "clOlive"},
                                                      {clNavy, "clNavy"},
                                                      {clPurple, "clPurple"},
                                                      {clTeal, "clTeal"},
                                                      {clGray, "clGray"},
                                                      {clSilver, "clSilver"},
                                                      {clRed, "clRed"},
                                                      {clLime, "clLime"},
                                                      {clYellow, "clYellow"},
                                                      {clBlue, "clBlue"},
                                                      {clFuchsia, "clFuchsia"},
                                                      {clAqua, "clAqua"},
                                                      {clWhite, "clWhite"},
                                                      {clScrollBar, "clScrollBar"},
                                                      {clBackground, "clBackground"},
                                                      {clActiveCaption, "clActiveCaption"},
                                                      {clInactiveCaption, "clInactiveCaption"},
                                                      {clMenu, "clMenu"},
                                                      {clWindow, "clWindow"},
                                                      {clWindowFrame, "clWindowFrame"},
                                                      {clMenuText, "clMenuText"},
                                                      {clWindowText, "clWindowText"},
                                                      {clCaptionText, "clCaptionText"},
                                                      {clActiveBorder, "clActiveBorder"},
                                                      {clInactiveBorder, "clInactiveBorder"},
                                                      {clAppWorkSpace, "clAppWorkSpace"},
                                                      {clHighlight, "clHighlight"},
                                                      {clHighlightText, "clHighlightText"},
                                                      {clBtnFace, "clBtnFace"},
                                                      {clBtnShadow, "clBtnShadow"},
                                                      {clGrayText, "clGrayText"},
                                                      {clBtnText, "clBtnText"},
                                                      {clInactiveCaptionText, "clInactiveCaptionText"},
                                                      {clBtnHighlight, "clBtnHighlight"},
                                                      {cl3DDkShadow, "cl3DDkShadow"},
                                                      {cl3DLight, "cl3DLight"},
                                                      {clInfoText, "clInfoText"},
                                                      {clInfoBk, "clInfoBk"},
                                                      {clHotLight, "clHotLight"},
                                                      {clGradientActiveCaption, "clGradientActiveCaption"},
                                                      {clGradientInactiveCaption, "clGradientInactiveCaption"},
                                                      {clMenuHighlight, "clMenuHighlight"},
                                                      {clMenuBar, "clMenuBar"},
                                                      {clNone, "clNone"},
                                                      {clDefault, "clDefault"}};

}  // namespace

// Only the low byte of a system colour is used as the index. clBtnFace is 0x80000000 | 15 and
// reads gSysColors[15]. A system value whose low byte is 31 or more reads black through
// GetSysColor's range check. clNone and clDefault have the top bit clear, so they come back
// unchanged.
TColor ColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color;
  return GetSysColor(static_cast<std::uint32_t>(color) & 0xFF);
}

// This is the only read of the live table, and it is bounds checked, so a bad index cannot read
// past the array.
TColor GetSysColor(int index) {
  if (index < 0 || index >= kSysColorCount) return clBlack;
  return gSysColors[static_cast<std::size_t>(index)];
}

// An out-of-range index is silently ignored, with no error.
void SetSysColor(int index, TColor rgb) {
  if (index >= 0 && index < kSysColorCount) gSysColors[static_cast<std::size_t>(index)] = rgb;
}

void ResetSysColors() { gSysColors = kDefaultSysColors; }

// For example, clRed is RGB(255, 0, 0) = 0x0000FF, which is not a system colour, and ColorToPixel
// swaps the red and blue bytes to give 0xFF0000.
std::uint32_t ResolvePixel(TColor color) { return ColorToPixel(ColorToRGB(color)); }

// The first name that SameText accepts wins. No match gives nullopt rather than a default colour.
std::optional<TColor> IdentToColor(const AnsiString& ident) {
  for (const auto& [color, name] : kColorNames)
    if (SameText(ident, name)) return color;
  return std::nullopt;
}

// A new vector is built on every call, in table order, so callers may keep or change it.
std::vector<AnsiString> ColorIdents() {
  std::vector<AnsiString> names;
  for (const auto& entry : kColorNames) names.push_back(entry.second);
  return names;
}

// Compares the whole value, so a system colour matches only its own SysColor constant and not the
// RGB it currently resolves to.
std::optional<AnsiString> ColorToIdent(TColor color) {
  for (const auto& [value, name] : kColorNames)
    if (value == color) return AnsiString(name);
  return std::nullopt;
}
