#pragma once
// Fonts: the face, size, style and colour of text.

#include <cstdint>

// Pens and brushes were declared here once; programs that took them from this header still
// find them.
#include "Brush.h"
#include "Colors.h"
#include "GraphicsObject.h"
#include "Pen.h"
#include "SysUtils.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
// A set of TFontStyle: bit n is style n.
using TFontStyles = std::uint8_t;
constexpr TFontStyles FontStyle(TFontStyle s) { return static_cast<TFontStyles>(1u << s); }
constexpr bool HasStyle(TFontStyles set, TFontStyle s) { return (set & FontStyle(s)) != 0; }

enum TFontPitch { fpDefault, fpVariable, fpFixed };
// How the font is to be smoothed. Descriptions store it, and it is kept and written back;
// the text here is drawn as FreeType+fontconfig smooth it, whatever it says.
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

class TFont : public TGraphicsObject {
 public:
  TFont();

  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& name);
  // Negative: the em height in pixels; positive: the cell height.
  int Height() const { return FHeight; }
  void SetHeight(int height);
  // Points at the font's pixels per inch (96).
  int Size() const;
  void SetSize(int points);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset charset);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch pitch);
  TFontQuality Quality() const { return FQuality; }
  void SetQuality(TFontQuality quality);
  int PixelsPerInch() const { return 96; }

  void Assign(const TPersistent* source) override;
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:

  AnsiString FName = "MS Sans Serif";
  int FHeight = -11;
  TFontStyles FStyle = 0;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontPitch FPitch = fpDefault;
  TFontQuality FQuality = fqDefault;
};
