#include "Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <climits>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "Font.h"
#include "Surface.h"
#include "Types.h"

namespace {

bool gAntialiasing = true;

// Larger fonts would make single glyph bitmaps of many megabytes.
constexpr int kMaxPixelHeight = 2000;

// 26.6 fixed point to whole pixels.
int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }
int Ceil26(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

struct Glyph {
  int Left = 0;  // from the pen position right to the first column
  int Top = 0;   // from the baseline up to the first row
  int Width = 0;
  int Rows = 0;
  int Advance = 0;
  std::vector<std::uint8_t> Coverage;  // Width * Rows, 0 (none) to 255 (full)
};

// A horizontal line of a decoration: Offset rows below the baseline (negative: above).
struct Stroke {
  int Offset = 0;
  int Thickness = 1;
};

// One face at one pixel size and style, with its rendered glyphs. Text is Windows-1252, so
// 256 slots per rendering mode hold every character there can be.
class SizedFace {
 public:
  SizedFace(FT_Library library, const FontFace& face, int height);
  ~SizedFace() { FT_Done_Face(FFace); }
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  const TextMetrics& Metrics() const { return FMetrics; }
  const Stroke& Underline() const { return FUnderline; }
  const Stroke& StrikeOut() const { return FStrikeOut; }
  const Glyph& GlyphOf(unsigned char c, bool antialiased);
  void DropGlyphs();

 private:
  std::unique_ptr<Glyph> Render(unsigned char c, bool antialiased);
  void SetSize(int height);
  void ComputeStrokes();

  FT_Face FFace = nullptr;
  AnsiString FPath;
  bool FSyntheticBold;
  bool FSyntheticItalic;
  TextMetrics FMetrics;
  Stroke FUnderline;
  Stroke FStrikeOut;
  std::array<std::array<std::unique_ptr<Glyph>, 256>, 2> FGlyphs;
};

FT_Face OpenFace(FT_Library library, const AnsiString& path, int index) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), index, &face) != 0)
    throw EOutOfResources("Cannot open the font file " + path);
  return face;
}

SizedFace::SizedFace(FT_Library library, const FontFace& face, int height)
    : FFace(OpenFace(library, face.Path, face.Index)),
      FPath(face.Path),
      FSyntheticBold(face.SyntheticBold),
      FSyntheticItalic(face.SyntheticItalic) {
  try {
    SetSize(height);
    ComputeStrokes();
  } catch (...) {
    FT_Done_Face(FFace);
    throw;
  }
}

// Negative: the em is -height pixels. Positive: the largest em, in quarter pixels, whose cell
// fits in height pixels; the rows left over go to the descent. The cell is FreeType's size
// metrics rounded outward: ascent the ascender rounded up, descent the descender rounded down
// (away from the baseline), so the face's glyphs stay inside their cell.
void SizedFace::SetSize(int height) {
  auto scale = [&](FT_F26Dot6 em26) {
    if (FT_Set_Char_Size(FFace, 0, em26, 72, 72) != 0)
      throw EOutOfResources("Cannot scale the font file " + FPath);
    const FT_Size_Metrics& m = FFace->size->metrics;
    FMetrics.Ascent = Ceil26(m.ascender);
    FMetrics.Descent = Ceil26(-m.descender);
  };
  if (height < 0) {
    scale(static_cast<FT_F26Dot6>(-height) * 64);
    return;
  }
  FT_Long span = FFace->ascender - FFace->descender;
  if (span <= 0) span = FFace->units_per_EM;
  FT_F26Dot6 em26 = std::max<FT_F26Dot6>(64, height * 64LL * FFace->units_per_EM / span);
  scale(em26);
  while (FMetrics.Height() > height && em26 > 64) {
    em26 = std::max<FT_F26Dot6>(64, em26 - 16);
    scale(em26);
  }
  FMetrics.Ascent = std::min(FMetrics.Ascent, height);
  FMetrics.Descent = height - FMetrics.Ascent;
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

const Glyph& SizedFace::GlyphOf(unsigned char c, bool antialiased) {
  auto& slot = FGlyphs[antialiased ? 1 : 0][c];
  if (!slot) slot = Render(c, antialiased);
  return *slot;
}

void SizedFace::DropGlyphs() {
  for (auto& mode : FGlyphs)
    for (auto& glyph : mode) glyph.reset();
}

// Both modes load the glyph with the same hinting, so advances and shapes agree between them.
std::unique_ptr<Glyph> SizedFace::Render(unsigned char c, bool antialiased) {
  FT_UInt index = FT_Get_Char_Index(FFace, AnsiCharToUnicode(c));
  if (FT_Load_Glyph(FFace, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
    throw EOutOfResources("Cannot load character " + IntToStr(c) + " of the font file " + FPath);
  FT_GlyphSlot slot = FFace->glyph;
  if (FSyntheticItalic) FT_GlyphSlot_Oblique(slot);
  if (FSyntheticBold) FT_GlyphSlot_Embolden(slot);
  if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
    throw EOutOfResources("Cannot render character " + IntToStr(c) + " of the font file " + FPath);

  auto glyph = std::make_unique<Glyph>();
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph->Left = slot->bitmap_left;
  glyph->Top = slot->bitmap_top;
  glyph->Width = static_cast<int>(bitmap.width);
  glyph->Rows = static_cast<int>(bitmap.rows);
  glyph->Advance = Round26(slot->advance.x);
  glyph->Coverage.resize(static_cast<std::size_t>(glyph->Width) * glyph->Rows);
  int stride = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
  for (int y = 0; y < glyph->Rows; ++y) {
    // A negative pitch means the rows are stored bottom-up.
    const unsigned char* src = bitmap.buffer + static_cast<std::ptrdiff_t>(bitmap.pitch < 0 ? glyph->Rows - 1 - y : y) * stride;
    std::uint8_t* dst = glyph->Coverage.data() + static_cast<std::size_t>(y) * glyph->Width;
    for (int x = 0; x < glyph->Width; ++x) {
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      else
        dst[x] = src[x];
    }
  }
  return glyph;
}

// The library, fontconfig's configuration, every face looked up and every sized face opened:
// they live for the process and are released at its end.
class TextSystem {
 public:
  static TextSystem& Instance() {
    static TextSystem instance;
    return instance;
  }
  const FontFace& Face(const AnsiString& name, bool bold, bool italic);
  SizedFace& Sized(const TFont& font);
  void DropGlyphs() {
    for (auto& [key, face] : FSized) face->DropGlyphs();
  }

 private:
  TextSystem();
  ~TextSystem();
  FontFace Lookup(const AnsiString& name, bool bold, bool italic);

  FT_Library FLibrary = nullptr;
  FcConfig* FConfig = nullptr;
  std::map<std::tuple<AnsiString, bool, bool>, FontFace> FFaces;
  std::map<std::tuple<AnsiString, int, bool, bool>, std::unique_ptr<SizedFace>> FSized;
};

TextSystem::TextSystem() {
  if (FT_Init_FreeType(&FLibrary) != 0) throw EOutOfResources("Cannot start the font rasteriser");
  FConfig = FcInitLoadConfigAndFonts();
  if (!FConfig) {
    FT_Done_FreeType(FLibrary);
    throw EOutOfResources("Cannot load the font configuration");
  }
}

TextSystem::~TextSystem() {
  FSized.clear();
  FT_Done_FreeType(FLibrary);
  FcConfigDestroy(FConfig);
}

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

// fontconfig substitutes as the system does ("Arial" finds a metric-compatible face); a
// family it cannot place falls back to the generic sans-serif one.
FontFace TextSystem::Lookup(const AnsiString& name, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  std::string family = AnsiToUtf8(name);
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(FConfig, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(FConfig, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) throw EOutOfResources("No font is installed for \"" + name + "\"");

  FontFace face;
  face.Family = PatternString(match, FC_FAMILY);
  face.Path = PatternString(match, FC_FILE);
  FcPatternGetInteger(match, FC_INDEX, 0, &face.Index);
  FcPatternDestroy(match);
  if (face.Path.empty()) throw EOutOfResources("No font file is installed for \"" + name + "\"");

  // The face's own style flags say what it is; fontconfig's match may already pretend.
  FT_Face probe = OpenFace(FLibrary, face.Path, face.Index);
  face.SyntheticBold = bold && !(probe->style_flags & FT_STYLE_FLAG_BOLD);
  face.SyntheticItalic = italic && !(probe->style_flags & FT_STYLE_FLAG_ITALIC);
  FT_Done_Face(probe);
  return face;
}

SizedFace& TextSystem::Sized(const TFont& font) {
  int height = font.Height() != 0 ? font.Height() : TFont().Height();
  if (height < -kMaxPixelHeight || height > kMaxPixelHeight)
    throw EInvalidOperation("Font height " + IntToStr(font.Height()) + " is out of range (at most " +
                            IntToStr(kMaxPixelHeight) + " pixels)");
  bool bold = HasStyle(font.Style(), fsBold);
  bool italic = HasStyle(font.Style(), fsItalic);
  auto key = std::make_tuple(font.Name(), height, bold, italic);
  auto found = FSized.find(key);
  if (found == FSized.end())
    found = FSized.emplace(key, std::make_unique<SizedFace>(FLibrary, Face(font.Name(), bold, italic), height)).first;
  return *found->second;
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
  std::uint32_t result = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    unsigned d = (under >> shift) & 0xFF;
    unsigned s = (over >> shift) & 0xFF;
    unsigned t = s * alpha + d * (255 - alpha) + 128;
    result |= ((t + (t >> 8)) >> 8) << shift;
  }
  return result;
}

void DrawGlyph(Surface& target, const Glyph& glyph, long long left, long long top, std::uint32_t pixel) {
  const TRect& clip = target.Clip();
  long long x0 = std::max<long long>(left, clip.Left);
  long long x1 = std::min<long long>(left + glyph.Width, clip.Right);
  long long y0 = std::max<long long>(top, clip.Top);
  long long y1 = std::min<long long>(top + glyph.Rows, clip.Bottom);
  for (long long y = y0; y < y1; ++y) {
    std::uint32_t* row = target.Row(static_cast<int>(y));
    const std::uint8_t* coverage = glyph.Coverage.data() + (y - top) * glyph.Width;
    for (long long x = x0; x < x1; ++x) {
      unsigned alpha = coverage[x - left];
      if (alpha == 255)
        row[x] = pixel;
      else if (alpha != 0)
        row[x] = Blend(row[x], pixel, alpha);
    }
  }
}

int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void DrawStroke(Surface& target, long long left, long long right, long long baseline, const Stroke& stroke,
                std::uint32_t pixel) {
  long long top = baseline + stroke.Offset;
  target.FillRect({ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(top + stroke.Thickness)}, pixel);
}

}  // namespace

void SetTextAntialiasing(bool on) { gAntialiasing = on; }
bool TextAntialiasing() { return gAntialiasing; }

FontFace FindFontFace(const TFont& font) {
  return TextSystem::Instance().Face(font.Name(), HasStyle(font.Style(), fsBold), HasStyle(font.Style(), fsItalic));
}

TextMetrics MeasureFont(const TFont& font) { return TextSystem::Instance().Sized(font).Metrics(); }

int MeasureText(const TFont& font, const AnsiString& text) {
  SizedFace& face = TextSystem::Instance().Sized(font);
  long long width = 0;
  for (unsigned char c : text) width += face.GlyphOf(c, gAntialiasing).Advance;
  return ClampToInt(width);
}

void DrawText(Surface& target, int x, int y, const AnsiString& text, const TFont& font, std::uint32_t pixel) {
  if (text.empty()) return;
  SizedFace& face = TextSystem::Instance().Sized(font);
  long long baseline = static_cast<long long>(y) + face.Metrics().Ascent;
  long long pen = x;
  for (unsigned char c : text) {
    const Glyph& glyph = face.GlyphOf(c, gAntialiasing);
    DrawGlyph(target, glyph, pen + glyph.Left, baseline - glyph.Top, pixel);
    pen += glyph.Advance;
  }
  if (HasStyle(font.Style(), fsUnderline)) DrawStroke(target, x, pen, baseline, face.Underline(), pixel);
  if (HasStyle(font.Style(), fsStrikeOut)) DrawStroke(target, x, pen, baseline, face.StrikeOut(), pixel);
}

void DropGlyphCache() { TextSystem::Instance().DropGlyphs(); }
