#pragma once
// Text: fontconfig finds the face for a font, FreeType gives its glyphs' advances from their
// hinted outlines and rasterises the glyphs that are drawn, kept in a cache of bounded size,
// and lines of Windows-1252 text are measured and drawn from them. No kerning: a line's width
// is the sum of the advances drawing uses.

#include <cstddef>
#include <cstdint>

#include "SysUtils.h"

class Surface;
class TFont;

// Whether smoothed (gray) glyphs are allowed, for every following measure and draw in the
// process. Allowed (the default): the font's gasp table decides per size between bilevel
// glyphs, hinted by the font's own instructions, and smoothed ones. Forbidden: every size is
// bilevel, which makes exact pixel tests possible.
void SetTextAntialiasing(bool on);
bool TextAntialiasing();

// The face a font's name and style resolve to on this system.
struct FontFace {
  AnsiString Family;  // in UTF-8, as the face names itself
  // Set where the face is of another family than the font's name, which the system lacks or
  // maps to another ("Arial" to a metric-compatible face); not for a font without a name.
  bool Substituted = false;
  AnsiString Path;
  int Index = 0;
  // Set where the family has no face of that style and it is made from the upright or
  // regular one.
  bool SyntheticBold = false;
  bool SyntheticItalic = false;
};
FontFace FindFontFace(const TFont& font);

// Whole pixels at the font's size, from the face's OS/2 win metrics; the cell is
// Ascent + Descent high, the baseline Ascent rows below its top. A height beyond 2000 pixels
// measures and draws as 2000.
struct TextMetrics {
  int Ascent = 0;
  int Descent = 0;
  int Height() const { return Ascent + Descent; }
};
TextMetrics MeasureFont(const TFont& font);
int MeasureText(const TFont& font, const AnsiString& text);

// The text in the colour pixel with the top-left corner of its first cell at (x, y), changing
// no pixel outside the target's clip nor outside the cell's rows. Smoothed glyphs mix the
// colour into what is there at one of 17 ink strengths. Only glyphs that may reach the clip
// are rendered.
void DrawText(Surface& target, int x, int y, const AnsiString& text, const TFont& font, std::uint32_t pixel);

// Forgets every rendered glyph and every advance; the faces stay open. The next text loads
// and renders afresh.
void DropGlyphCache();

// What the rendered glyphs held take, in bytes, and the most they are let take: past it the
// least recently used go. The budget is 64 MB unless it is set.
std::size_t GlyphCacheBytes();
std::size_t GlyphCacheBudget();
void SetGlyphCacheBudget(std::size_t bytes);
