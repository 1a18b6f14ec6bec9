// The published properties of the graphics objects that descriptions nest (Font.Height,
// Pen.Color, Brush.Style, Bitmap.Data, Picture.Data).

#include "Bitmap.h"
#include "Font.h"
#include "Picture.h"
#include "TypInfo.h"

namespace {

// Pairs charset numbers with the identifiers that the Charset property takes through
// Prop::Integer.
const TIdentMap kCharsets{{{0, "ANSI_CHARSET"},
                           {1, "DEFAULT_CHARSET"},
                           {2, "SYMBOL_CHARSET"},
                           {77, "MAC_CHARSET"},
                           {128, "SHIFTJIS_CHARSET"},
                           {129, "HANGEUL_CHARSET"},
                           {130, "JOHAB_CHARSET"},
                           {134, "GB2312_CHARSET"},
                           {136, "CHINESEBIG5_CHARSET"},
                           {161, "GREEK_CHARSET"},
                           {162, "TURKISH_CHARSET"},
                           {163, "VIETNAMESE_CHARSET"},
                           {177, "HEBREW_CHARSET"},
                           {178, "ARABIC_CHARSET"},
                           {186, "BALTIC_CHARSET"},
                           {204, "RUSSIAN_CHARSET"},
                           {222, "THAI_CHARSET"},
                           {238, "EASTEUROPE_CHARSET"},
                           {255, "OEM_CHARSET"}}};

// Each name's position is the enum value it stands for, so these lists must follow their enums'
// order.
const TEnumInfo kFontPitches{{"fpDefault", "fpVariable", "fpFixed"}};
const TEnumInfo kFontQualities{
    {"fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased", "fqClearType", "fqClearTypeNatural"}};
const TEnumInfo kBrushStyles{{"bsSolid", "bsClear"}};
// Listed in bit order: position n is style bit n, as FontStyle builds it.
const TEnumInfo kFontStyles{{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}};

// Data is whatever WriteData puts into a memory stream, taken out as bytes; SetBitmapData below
// feeds those bytes back through ReadData.
TBytes BitmapData(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.WriteData(stream);
  return stream.TakeBytes();
}

void SetBitmapData(TBitmap& bitmap, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  bitmap.ReadData(stream);
}

// Works in the same way for a picture, in the layout that the Data description below spells out.
TBytes PictureData(const TPicture& picture) {
  TMemoryStream stream;
  picture.WriteData(stream);
  return stream.TakeBytes();
}

void SetPictureData(TPicture& picture, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  picture.ReadData(stream);
}

}  // namespace

// Built once, on the first call, as a function-local static; ClassInfo returns the same object.
const TClassInfo& TFont::StaticClassInfo() {
  static const TClassInfo info(
      "TFont", &TPersistent::StaticClassInfo(),
      {Prop::Integer<TFont>("Charset", std::nullopt, &TFont::Charset, &TFont::SetCharset, &kCharsets),
       Prop::Color<TFont>("Color", std::nullopt, &TFont::Color, &TFont::SetColor),
       Prop::Integer<TFont>("Height", std::nullopt, &TFont::Height, &TFont::SetHeight),
       Prop::String<TFont>("Name", &TFont::Name, &TFont::SetName),
       Prop::Enumeration<TFont>("Pitch", kFontPitches, fpDefault, &TFont::Pitch, &TFont::SetPitch),
       Prop::Enumeration<TFont>("Quality", kFontQualities, fqDefault, &TFont::Quality, &TFont::SetQuality),
       // Size is Height seen in points; Height alone is stored.
       Prop::StoredWhen(
           Prop::Integer<TFont>("Size", std::nullopt, &TFont::Size, &TFont::SetSize),
           [](const TPersistent&) { return false; }, "never: Height is"),
       Prop::Set<TFont>("Style", kFontStyles, std::nullopt, &TFont::Style, &TFont::SetStyle)});
  return info;
}

const TClassInfo& TFont::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TPen::StaticClassInfo() {
  // clBlack is passed as the Color property's default.
  static const TClassInfo info("TPen", &TPersistent::StaticClassInfo(),
                               {Prop::Color<TPen>("Color", clBlack, &TPen::Color, &TPen::SetColor)});
  return info;
}

const TClassInfo& TPen::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TBrush::StaticClassInfo() {
  // The Color default is clWhite and the Style default is bsSolid.
  static const TClassInfo info(
      "TBrush", &TPersistent::StaticClassInfo(),
      {Prop::Color<TBrush>("Color", clWhite, &TBrush::Color, &TBrush::SetColor),
       Prop::Enumeration<TBrush>("Style", kBrushStyles, bsSolid, &TBrush::Style, &TBrush::SetStyle)});
  return info;
}

const TClassInfo& TBrush::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TBitmap::StaticClassInfo() {
  // As ReadData and WriteData lay it out.
  static const TClassInfo info(
      "TBitmap", &TPersistent::StaticClassInfo(),
      {Prop::Binary<TBitmap>("Data", BitmapData, SetBitmapData,
                             "a 32-bit little-endian byte count, then a BMP file of that many bytes "
                             "(a count of 0: no picture)")});
  return info;
}

const TClassInfo& TBitmap::ClassInfo() const { return StaticClassInfo(); }

const TClassInfo& TPicture::StaticClassInfo() {
  // As ReadData and WriteData lay it out (Picture.h).
  static const TClassInfo info(
      "TPicture", &TPersistent::StaticClassInfo(),
      {Prop::Binary<TPicture>("Data", PictureData, SetPictureData,
                              "the graphic's class name as a short string (a length byte, then the name), then "
                              "its data: TBitmap: a 32-bit little-endian byte count, then a BMP file; TPngImage, "
                              "TPNGObject, TPortableNetworkGraphic: the PNG file; TJPEGImage, TJpegImage: a 32-bit "
                              "little-endian byte count, then the JPEG file; TIcon: the .ico file (a PNG, JPEG or "
                              "icon file is read with or without a count before it)")});
  return info;
}

const TClassInfo& TPicture::ClassInfo() const { return StaticClassInfo(); }
