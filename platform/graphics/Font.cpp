/*
 * Holds a font's attributes and calls Changed once for each setter call that actually alters a
 * value; setting the same value again does nothing. Size has no field of its own: it is Height
 * converted to points at 96 pixels per inch through MulDiv.
 */
#include "Font.h"

#include <cstdint>

namespace {

// a * b / c rounded to the nearest integer, halves away from zero, as the platform rounds
// conversions between points and pixels.
int MulDiv(int a, int b, int c) {
  // The 64-bit product keeps a * b from overflowing before the division.
  std::int64_t product = static_cast<std::int64_t>(a) * b;
  std::int64_t half = c / 2;
  // With the defaults, Size is -MulDiv(-11, 72, 96): (-792 - 48) / 96 truncates to -8, giving 8
  // points. SetSize(8) gives (768 + 36) / 72 = 11, so Height becomes -11 again.
  return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

TFont::TFont() = default;

void TFont::SetName(const AnsiString& name) {
  if (FName == name) return;
  FName = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (FHeight == height) return;
  FHeight = height;
  Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch()); }

void TFont::SetSize(int points) { SetHeight(-MulDiv(points, PixelsPerInch(), 72)); }

void TFont::SetStyle(TFontStyles style) {
  if (FStyle == style) return;
  FStyle = style;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (FColor == color) return;
  FColor = color;
  Changed();
}

void TFont::SetCharset(TFontCharset charset) {
  if (FCharset == charset) return;
  FCharset = charset;
  Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
  if (FPitch == pitch) return;
  FPitch = pitch;
  Changed();
}

void TFont::SetQuality(TFontQuality quality) {
  if (FQuality == quality) return;
  FQuality = quality;
  Changed();
}

// Copies the fields directly rather than through the setters, so listeners get one Changed instead
// of one per attribute. A source that is not a TFont goes to the base Assign.
void TFont::Assign(const TPersistent* source) {
  auto* font = dynamic_cast<const TFont*>(source);
  if (!font) {
    TPersistent::Assign(source);
    return;
  }
  FName = font->FName;
  FHeight = font->FHeight;
  FStyle = font->FStyle;
  FColor = font->FColor;
  FCharset = font->FCharset;
  FPitch = font->FPitch;
  FQuality = font->FQuality;
  Changed();
}
