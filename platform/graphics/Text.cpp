#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GASP_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "Font.h"
#include "GlyphCache.h"
#include "Owned.h"
#include "Surface.h"
#include "Types.h"

namespace {

bool gSmoothingAllowed = true;

// The largest em, and the largest cell, the engine renders: a larger font measures and draws
// as one of this size, since single glyph bitmaps would run to many megabytes.
constexpr int kMaxPixelHeight = 2000;

// Rendered glyphs are let go, the least recently used first, past this many bytes. Text at
// the sizes forms use takes a few hundred bytes a glyph, so every glyph of every face a program
// shows stays; a glyph at the largest size takes up to about 9 MB, and a screen shows no more
// than a row of four of those, which this holds, so a repaint of what is shown renders nothing
// again.
constexpr std::size_t kGlyphCacheBudget = 64u << 20;

// The largest bitmap of a rendered glyph left in FreeType's slot: a glyph of a size forms use
// takes a few hundred bytes, one of the largest size megabytes.
constexpr std::size_t kKeptBitmapBytes = 64u << 10;

// A placement's box for a glyph without an outline: far past any clip at any pen position.
constexpr int kUnbounded = INT_MAX / 4;

// 26.6 fixed point to whole pixels.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// Smoothed coverage is quantised to 17 levels, (coverage * 17) >> 8, each with a fixed ink
// strength: 0 leaves the pixel as it is, 255 puts the text colour there.
constexpr int kLevels = 17;
constexpr std::array<std::uint8_t, kLevels> kInk = {0,  0,  15,  22,  30,  38,  47,  56, 66,
                                                    77, 88, 101, 115, 131, 151, 178, 255};
constexpr std::uint8_t kSolid = kLevels - 1;

enum GlyphMode { Bilevel, Smoothed };

// What a character's glyph needs of the page, known from its outline without rendering it:
// the advance, and a box its ink keeps within, from the pen position on the baseline with y
// up. The box is a pixel wider on every side than the outline's, which the rasteriser's
// rounding never leaves.
struct Placement {
  bool Known = false;
  int Advance = 0;
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
};

// A horizontal line of a decoration: Offset rows below the baseline (negative: above).
struct Stroke {
  int Offset = 0;
  int Thickness = 1;
};

// One face at one pixel size and style, with its glyphs' placements and its slots in the glyph
// cache. Text is Windows-1252, so 256 entries per mode hold every character there can be.
class SizedFace {
 public:
  SizedFace(FT_Library library, const FontFace& face, int height, GlyphCache& cache);
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  const TextMetrics& Metrics() const { return FMetrics; }
  const Stroke& Underline() const { return FUnderline; }
  const Stroke& StrikeOut() const { return FStrikeOut; }
  GlyphMode Mode() const { return gSmoothingAllowed && FGaspGray ? Smoothed : Bilevel; }
  const Placement& PlacementOf(unsigned char c, GlyphMode mode);
  // The glyph the cache holds, now its most recently used; null when it holds none.
  const Glyph* HeldGlyph(unsigned char c, GlyphMode mode) { return FCache.Find(FGlyphs[mode][c]); }
  // The glyph rendered and held, valid until the next is rendered: that one may push it out.
  const Glyph& Rendered(unsigned char c, GlyphMode mode) { return FCache.Keep(FGlyphs[mode][c], Render(c, mode)); }
  void ForgetPlacements();

 private:
  FT_GlyphSlot Load(unsigned char c, GlyphMode mode);
  Glyph Render(unsigned char c, GlyphMode mode);
  int CellHeight(int ppem) const;
  void SetSize(int height);
  void ComputeStrokes();

  Owned<FT_Face, FT_Done_Face> FFace;
  AnsiString FPath;
  bool FSyntheticBold;
  bool FSyntheticItalic;
  FT_Long FWinAscent = 0;
  FT_Long FWinDescent = 0;
  bool FGaspGray = true;
  TextMetrics FMetrics;
  Stroke FUnderline;
  Stroke FStrikeOut;
  GlyphCache& FCache;
  std::array<std::array<Placement, 256>, 2> FPlacements{};
  std::array<std::array<GlyphCache::Slot, 256>, 2> FGlyphs{};
  // The mode and character (mode * 256 + c) whose outline the face's glyph slot holds; -1: none.
  int FLoaded = -1;
};

FT_Face OpenFace(FT_Library library, const AnsiString& path, int index) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), index, &face) != 0) throw EOutOfResources("Cannot open the font file " + path);
  return face;
}

SizedFace::SizedFace(FT_Library library, const FontFace& face, int height, GlyphCache& cache)
    : FFace(OpenFace(library, face.Path, face.Index)),
      FPath(face.Path),
      FSyntheticBold(face.SyntheticBold),
      FSyntheticItalic(face.SyntheticItalic),
      FCache(cache) {
  // The cell comes from the OS/2 table's win metrics; a face without one (no TrueType or
  // OpenType face) uses its horizontal header's ascender and descender instead.
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  FWinAscent = os2 && os2->version != 0xFFFF ? os2->usWinAscent : FFace->ascender;
  FWinDescent = os2 && os2->version != 0xFFFF ? os2->usWinDescent : -FFace->descender;
  SetSize(height);
  ComputeStrokes();
}

// n * ppem / em rounded to the nearest pixel, halves up.
int ScaleRounded(FT_Long n, int ppem, FT_Long em) { return static_cast<int>((2LL * n * ppem + em) / (2LL * em)); }

int SizedFace::CellHeight(int ppem) const {
  return ScaleRounded(FWinAscent, ppem, FFace->units_per_EM) + ScaleRounded(FWinDescent, ppem, FFace->units_per_EM);
}

// Negative: the em is -height pixels. Positive: the em in whole pixels that scales the win
// metrics to height, one smaller while that cell is taller than height.
void SizedFace::SetSize(int height) {
  const FT_Long em = FFace->units_per_EM > 0 ? FFace->units_per_EM : 2048;
  int ppem = -height;
  if (height > 0) {
    FT_Long span = std::max<FT_Long>(1, FWinAscent + FWinDescent);
    ppem = std::max(1, static_cast<int>((2LL * em * height + span) / (2LL * span)));
    while (ppem > 1 && CellHeight(ppem) > height) --ppem;
  }
  if (FT_Set_Pixel_Sizes(FFace, 0, static_cast<FT_UInt>(ppem)) != 0)
    throw EOutOfResources("Cannot scale the font file " + FPath);
  FMetrics.Ascent = ScaleRounded(FWinAscent, ppem, em);
  FMetrics.Descent = ScaleRounded(FWinDescent, ppem, em);
  // A face without a gasp table is smoothed at every size.
  FT_Int gasp = FT_Get_Gasp(FFace, static_cast<FT_UInt>(ppem));
  FGaspGray = gasp == FT_GASP_NO_TABLE || (gasp & FT_GASP_DO_GRAY) != 0;
}

void SizedFace::ComputeStrokes() {
  FT_Fixed scale = FFace->size->metrics.y_scale;
  FT_Pos thickness26 = FT_MulFix(FFace->underline_thickness, scale);
  FUnderline.Thickness = std::max(1, Round26(thickness26));
  // The face gives the centre of the underline; keep it below the baseline and in the cell.
  FT_Pos top26 = -FT_MulFix(FFace->underline_position, scale) - FUnderline.Thickness * 32;
  int room = std::max(0, FMetrics.Descent - FUnderline.Thickness);
  FUnderline.Offset = std::clamp(Round26(top26), 0, room);

  FT_Pos position = FFace->units_per_EM / 4;
  FT_Pos size = FFace->underline_thickness;
  auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(FFace, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    position = os2->yStrikeoutPosition;
    size = os2->yStrikeoutSize;
  }
  FStrikeOut.Thickness = std::max(1, Round26(FT_MulFix(size, scale)));
  // The face gives the top of the stroke above the baseline.
  FStrikeOut.Offset = std::max(-FMetrics.Ascent, -Round26(FT_MulFix(position, scale)));
}

const Placement& SizedFace::PlacementOf(unsigned char c, GlyphMode mode) {
  const Placement& place = FPlacements[mode][c];
  if (!place.Known) Load(c, mode);
  return place;
}

void SizedFace::ForgetPlacements() {
  FPlacements = {};
  FLoaded = -1;
}

// The glyph's outline, hinted as it is rendered and made bold or slanted where the face is
// not; its placement is taken from it the first time. Bilevel glyphs: the font's own hinting
// for a monochrome target, in whole-pixel advances. Smoothed glyphs: the normal target,
// advances rounded to whole pixels.
FT_GlyphSlot SizedFace::Load(unsigned char c, GlyphMode mode) {
  // A glyph is drawn right after it is placed: its outline is in the slot still.
  const int key = mode * 256 + c;
  if (FLoaded == key) return FFace->glyph;
  FLoaded = -1;
  FT_UInt index = FT_Get_Char_Index(FFace, AnsiCharToUnicode(c));
  FT_Int32 target = mode == Smoothed ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  if (FT_Load_Glyph(FFace, index, FT_LOAD_NO_BITMAP | target) != 0)
    throw EOutOfResources("Cannot load character " + IntToStr(c) + " of the font file " + FPath);
  FT_GlyphSlot slot = FFace->glyph;
  if (FSyntheticItalic) FT_GlyphSlot_Oblique(slot);
  if (FSyntheticBold) FT_GlyphSlot_Embolden(slot);
  FLoaded = key;
  Placement& place = FPlacements[mode][c];
  if (!place.Known) {
    place.Known = true;
    place.Advance = Round26(slot->advance.x);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_BBox box;
      FT_Outline_Get_CBox(&slot->outline, &box);
      place.Left = static_cast<int>(box.xMin >> 6) - 1;
      place.Right = static_cast<int>((box.xMax + 63) >> 6) + 1;
      place.Bottom = static_cast<int>(box.yMin >> 6) - 1;
      place.Top = static_cast<int>((box.yMax + 63) >> 6) + 1;
    } else {
      // No outline to bound it: the glyph is rendered wherever its cell meets the clip.
      place.Left = place.Bottom = -kUnbounded;
      place.Right = place.Top = kUnbounded;
    }
  }
  return slot;
}

// The ink level of column x of a FreeType bitmap row.
std::uint8_t LevelAt(const FT_Bitmap& bitmap, const unsigned char* row, int x) {
  if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] & (0x80 >> (x & 7))) ? kSolid : 0;
  return static_cast<std::uint8_t>((row[x] * kLevels) >> 8);
}

// A pixel's bytes in memory are blue, green, red and one unused; blending works on them as
// 16-bit lanes, four pixels at a time where a run is long enough. The unused lane gets full
// ink of colour 0, so it stays 0 as the pixel format wants.
using PixelBytes = std::uint8_t __attribute__((vector_size(4)));
using PixelLanes = std::uint16_t __attribute__((vector_size(8)));
using QuadBytes = std::uint8_t __attribute__((vector_size(16)));
using QuadLanes = std::uint16_t __attribute__((vector_size(32)));

std::array<std::uint16_t, 4> InkLanes(std::uint8_t ink) { return {ink, ink, ink, 255}; }

// Smoothed glyphs are gray coverage, bilevel ones black and white.
Glyph SizedFace::Render(unsigned char c, GlyphMode mode) {
  FT_GlyphSlot slot = Load(c, mode);
  // Rendering turns the slot's outline into a bitmap.
  FLoaded = -1;
  if (FT_Render_Glyph(slot, mode == Smoothed ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    throw EOutOfResources("Cannot render character " + IntToStr(c) + " of the font file " + FPath);

  Glyph glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int rows = static_cast<int>(bitmap.rows);
  glyph.Smoothed = mode == Smoothed;
  glyph.Left = slot->bitmap_left;
  // Columns past 16 bits, which no real glyph has, are left out.
  glyph.Width = std::min(static_cast<int>(bitmap.width), INT16_MAX);
  // Only the rows inside the cell: from Ascent above the baseline to Descent below it.
  const int first = std::clamp(slot->bitmap_top - FMetrics.Ascent, 0, rows);
  const int last = std::clamp(slot->bitmap_top + FMetrics.Descent, first, rows);
  glyph.Top = slot->bitmap_top - first;
  glyph.Rows = last - first;
  const int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int y = first; y < last; ++y) {
    // A negative pitch means the rows are stored bottom-up.
    const unsigned char* src =
        bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch < 0 ? rows - 1 - y : y) * stride;
    for (int x = 0; x < glyph.Width;) {
      if (kInk[LevelAt(bitmap, src, x)] == 0) {
        ++x;
        continue;
      }
      const int start = x;
      for (; x < glyph.Width && kInk[LevelAt(bitmap, src, x)] != 0; ++x)
        if (glyph.Smoothed) {
          const auto lanes = InkLanes(kInk[LevelAt(bitmap, src, x)]);
          glyph.Ink.insert(glyph.Ink.end(), lanes.begin(), lanes.end());
        }
      glyph.Runs.push_back({static_cast<std::int16_t>(y - first), static_cast<std::int16_t>(start),
                            static_cast<std::int16_t>(x - start)});
    }
  }
  // What the cache holds is what the glyph takes.
  glyph.Runs.shrink_to_fit();
  glyph.Ink.shrink_to_fit();
  // FreeType keeps the bitmap in the face's slot until the face loads again; a large one goes
  // now, by loading the empty glyph unscaled, lest every large size opened keep one.
  if (static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows) > kKeptBitmapBytes)
    FT_Load_Glyph(FFace, 0, FT_LOAD_NO_SCALE);
  return glyph;
}

// The library, fontconfig's configuration, every face looked up and every sized face opened:
// they live for the process and are released at its end. The rendered glyphs of them all
// share one cache.
class TextSystem {
 public:
  static TextSystem& Instance() {
    static TextSystem instance;
    return instance;
  }
  const FontFace& Face(const AnsiString& name, bool bold, bool italic);
  SizedFace& Sized(const TFont& font);
  void DropGlyphs() {
    FCache.Clear();
    for (auto& [key, face] : FSized) face->ForgetPlacements();
  }
  GlyphCache& Glyphs() { return FCache; }

 private:
  TextSystem();
  ~TextSystem();
  FontFace Lookup(const AnsiString& name, bool bold, bool italic);

  // First here, so freed last: every face comes from the library.
  Owned<FT_Library, FT_Done_FreeType> FLibrary;
  Owned<FcConfig*, FcConfigDestroy> FConfig;
  std::map<std::tuple<AnsiString, bool, bool>, FontFace> FFaces;
  GlyphCache FCache{kGlyphCacheBudget};
  using SizedKey = std::tuple<AnsiString, int, bool, bool>;
  std::map<SizedKey, std::unique_ptr<SizedFace>> FSized;
  // The face asked for last: a paint asks for one font many times in a row.
  SizedKey FLastKey;
  SizedFace* FLast = nullptr;
};

FT_Library StartFreeType() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw EOutOfResources("Cannot start the font rasteriser");
  return library;
}

FcConfig* LoadFontConfiguration() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) throw EOutOfResources("Cannot load the font configuration");
  return config;
}

TextSystem::TextSystem() : FLibrary(StartFreeType()), FConfig(LoadFontConfiguration()) {}

TextSystem::~TextSystem() = default;

const FontFace& TextSystem::Face(const AnsiString& name, bool bold, bool italic) {
  auto key = std::make_tuple(name, bold, italic);
  auto found = FFaces.find(key);
  if (found == FFaces.end()) found = FFaces.emplace(key, Lookup(name, bold, italic)).first;
  return found->second;
}

AnsiString PatternString(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

std::string WithoutBlanks(std::string name) {
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
}

// Whether one of the face's family names is the one asked for, compared as fontconfig
// matches them, in any case and with or without blanks: a face may have several names
// ("DejaVu Sans" and "DejaVu Sans Condensed").
bool NamesFamily(FcPattern* face, const std::string& family) {
  const std::string asked = WithoutBlanks(family);
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(face, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    const std::string name = WithoutBlanks(reinterpret_cast<const char*>(value));
    if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(name.c_str()),
                           reinterpret_cast<const FcChar8*>(asked.c_str())) == 0)
      return true;
  }
  return false;
}

// fontconfig substitutes as the system does ("Arial" finds a metric-compatible face); a
// family it cannot place falls back to the generic sans-serif one.
FontFace TextSystem::Lookup(const AnsiString& name, bool bold, bool italic) {
  Owned<FcPattern*, FcPatternDestroy> pattern(FcPatternCreate());
  std::string family = AnsiToUtf8(name);
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  Owned<FcPattern*, FcPatternDestroy> match(FcFontMatch(FConfig, pattern, &result));
  if (!match) throw EOutOfResources("No font is installed for \"" + name + "\"");

  FontFace face;
  face.Family = PatternString(match, FC_FAMILY);
  face.Substituted = !family.empty() && !NamesFamily(match, family);
  face.Path = PatternString(match, FC_FILE);
  FcPatternGetInteger(match, FC_INDEX, 0, &face.Index);
  if (face.Path.empty()) throw EOutOfResources("No font file is installed for \"" + name + "\"");

  // The face's own style flags say what it is; fontconfig's match may already pretend.
  Owned<FT_Face, FT_Done_Face> probe(OpenFace(FLibrary, face.Path, face.Index));
  face.SyntheticBold = bold && !(probe->style_flags & FT_STYLE_FLAG_BOLD);
  face.SyntheticItalic = italic && !(probe->style_flags & FT_STYLE_FLAG_ITALIC);
  return face;
}

SizedFace& TextSystem::Sized(const TFont& font) {
  const int height =
      std::clamp(font.Height() != 0 ? font.Height() : TFont().Height(), -kMaxPixelHeight, kMaxPixelHeight);
  bool bold = HasStyle(font.Style(), fsBold);
  bool italic = HasStyle(font.Style(), fsItalic);
  SizedKey key(font.Name(), height, bold, italic);
  if (FLast && key == FLastKey) return *FLast;
  auto found = FSized.find(key);
  if (found == FSized.end())
    found = FSized.emplace(key, std::make_unique<SizedFace>(FLibrary, Face(font.Name(), bold, italic), height, FCache))
                .first;
  FLastKey = std::move(key);
  FLast = found->second.get();
  return *FLast;
}

// The text colour over pixels, each channel rounded to the nearest: p + (t - p) * ink / 255,
// worked out as (v + (v >> 8)) >> 8 with v = p * (255 - ink) + t * ink + 128, exact for every
// ink and channel and within 16 bits.
class InkMix {
 public:
  explicit InkMix(std::uint32_t colour) : FColour(colour & 0xFFFFFF) {
    const std::uint16_t lanes[4] = {static_cast<std::uint16_t>(FColour & 0xFF),
                                    static_cast<std::uint16_t>(FColour >> 8 & 0xFF),
                                    static_cast<std::uint16_t>(FColour >> 16), 0};
    for (int i = 0; i < 4; ++i) {
      FPixel[i] = lanes[i];
      for (int p = 0; p < 4; ++p) FQuad[4 * p + i] = lanes[i];
    }
  }
  std::uint32_t Colour() const { return FColour; }
  // count pixels from to, with their ink lanes from ink.
  void Over(std::uint32_t* to, const std::uint16_t* ink, long long count) const {
    for (; count >= 4; count -= 4, to += 4, ink += 16) Blend<QuadBytes>(to, ink, FQuad);
    for (; count > 0; --count, ++to, ink += 4) Blend<PixelBytes>(to, ink, FPixel);
  }

 private:
  template <class Bytes, class Lanes>
  static void Blend(std::uint32_t* to, const std::uint16_t* ink, const Lanes& colour) {
    Bytes under8;
    std::memcpy(&under8, to, sizeof under8);
    const Lanes under = __builtin_convertvector(under8, Lanes);
    Lanes k;
    std::memcpy(&k, ink, sizeof k);
    Lanes v = under * (255 - k) + colour * k + 128;
    v = (v + (v >> 8)) >> 8;
    const Bytes out = __builtin_convertvector(v, Bytes);
    std::memcpy(to, &out, sizeof out);
  }

  std::uint32_t FColour;
  PixelLanes FPixel{};
  QuadLanes FQuad{};
};

void DrawGlyph(Surface& target, const Glyph& glyph, long long left, long long top, const InkMix& mix) {
  const TRect& clip = target.Clip();
  if (top >= clip.Bottom || top + glyph.Rows <= clip.Top || left >= clip.Right || left + glyph.Width <= clip.Left)
    return;
  // Nearly every glyph lies wholly inside the clip; only the others clip their runs.
  const bool inside =
      left >= clip.Left && top >= clip.Top && left + glyph.Width <= clip.Right && top + glyph.Rows <= clip.Bottom;
  const std::uint32_t colour = mix.Colour();
  const std::uint16_t* inks = glyph.Ink.data();
  for (const Run& run : glyph.Runs) {
    const long long y = top + run.Y;
    long long x0 = left + run.X, x1 = x0 + run.Length;
    const std::uint16_t* ink = inks;
    if (glyph.Smoothed) inks += 4 * run.Length;
    if (!inside) {
      if (y < clip.Top || y >= clip.Bottom) continue;
      if (x0 < clip.Left) {
        ink += 4 * (clip.Left - x0);
        x0 = clip.Left;
      }
      x1 = std::min<long long>(x1, clip.Right);
      if (x0 >= x1) continue;
    }
    std::uint32_t* row = target.Row(static_cast<int>(y));
    if (glyph.Smoothed)
      mix.Over(row + x0, ink, x1 - x0);
    else
      std::fill(row + x0, row + x1, colour);
  }
}

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void DrawStroke(Surface& target, long long left, long long right, long long baseline, const Stroke& stroke,
                std::uint32_t pixel) {
  long long top = baseline + stroke.Offset;
  target.FillRect({ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(top + stroke.Thickness)}, pixel);
}

// Whether any ink of the glyph placed with its pen at pen on the baseline could fall in the
// clip and in the cell's rows: the glyphs that miss it are not rendered.
bool ReachesClip(const TRect& clip, const Placement& place, const TextMetrics& cell, long long pen,
                 long long baseline) {
  const long long top = baseline - std::min(place.Top, cell.Ascent);
  const long long bottom = baseline + std::min(-place.Bottom, cell.Descent);
  return pen + place.Left < clip.Right && pen + place.Right > clip.Left && top < clip.Bottom && bottom > clip.Top &&
         top < bottom;
}

// Glyphs keep to the cell's rows; a stroke a face makes thicker than its descent may leave them.
bool ReachesClipRows(const TRect& clip, const SizedFace& face, TFontStyles style, long long top, long long baseline) {
  long long bottom = baseline + face.Metrics().Descent;
  for (auto [drawn, stroke] : {std::pair(HasStyle(style, fsUnderline), &face.Underline()),
                               std::pair(HasStyle(style, fsStrikeOut), &face.StrikeOut())}) {
    if (!drawn) continue;
    top = std::min(top, baseline + stroke->Offset);
    bottom = std::max(bottom, baseline + stroke->Offset + stroke->Thickness);
  }
  return top < clip.Bottom && bottom > clip.Top;
}

}  // namespace

void SetTextAntialiasing(bool on) { gSmoothingAllowed = on; }
bool TextAntialiasing() { return gSmoothingAllowed; }

FontFace FindFontFace(const TFont& font) {
  return TextSystem::Instance().Face(font.Name(), HasStyle(font.Style(), fsBold), HasStyle(font.Style(), fsItalic));
}

TextMetrics MeasureFont(const TFont& font) { return TextSystem::Instance().Sized(font).Metrics(); }

// The advances of the glyphs drawing places, so what fits when measured fits when drawn.
int MeasureText(const TFont& font, const AnsiString& text) {
  SizedFace& face = TextSystem::Instance().Sized(font);
  const GlyphMode mode = face.Mode();
  long long width = 0;
  for (unsigned char c : text) width += face.PlacementOf(c, mode).Advance;
  return ClampToInt(width);
}

void DrawText(Surface& target, int x, int y, const AnsiString& text, const TFont& font, std::uint32_t pixel) {
  if (text.empty()) return;
  SizedFace& face = TextSystem::Instance().Sized(font);
  const GlyphMode mode = face.Mode();
  long long baseline = static_cast<long long>(y) + face.Metrics().Ascent;
  if (!ReachesClipRows(target.Clip(), face, font.Style(), y, baseline)) return;
  const InkMix mix(pixel);
  long long pen = x;
  for (unsigned char c : text) {
    const Placement& place = face.PlacementOf(c, mode);
    // A glyph held already is drawn, which clips it exactly; one that is not is rendered only
    // where it may reach the clip.
    const Glyph* glyph = face.HeldGlyph(c, mode);
    if (!glyph && ReachesClip(target.Clip(), place, face.Metrics(), pen, baseline)) glyph = &face.Rendered(c, mode);
    if (glyph) DrawGlyph(target, *glyph, pen + glyph->Left, baseline - glyph->Top, mix);
    pen += place.Advance;
  }
  if (HasStyle(font.Style(), fsUnderline)) DrawStroke(target, x, pen, baseline, face.Underline(), pixel);
  if (HasStyle(font.Style(), fsStrikeOut)) DrawStroke(target, x, pen, baseline, face.StrikeOut(), pixel);
}

void DropGlyphCache() { TextSystem::Instance().DropGlyphs(); }

std::size_t GlyphCacheBytes() { return TextSystem::Instance().Glyphs().Bytes(); }

std::size_t GlyphCacheBudget() { return TextSystem::Instance().Glyphs().Budget(); }

void SetGlyphCacheBudget(std::size_t bytes) { TextSystem::Instance().Glyphs().SetBudget(bytes); }
