#pragma once
// TBitmap: a picture in its own stored format (bits per pixel, colour table, rows) with a
// 32-bit surface built from it for drawing. Copies share pixels until one of them changes.

#include <cstdint>
#include <memory>

#include "Graphic.h"
#include "Resources.h"
#include "Streams.h"
#include "Surface.h"
#include "SysUtils.h"

class TCanvas;
struct BitmapImage;  // shared picture data, private to Bitmap.cpp

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// What Handle gives: the bitmap's own pixels, shared with no other bitmap.
using HBITMAP = Surface*;

class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const override;
  int Height() const override;
  bool Empty() const override;
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);
  TPixelFormat PixelFormat() const;
  void SetPixelFormat(TPixelFormat format);

  void LoadFromFile(const AnsiString& path);
  void SaveToFile(const AnsiString& path) const;
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromResourceID(HMODULE module, int id);
  void LoadFromResourceName(HMODULE module, const AnsiString& name);

  // The picture becomes a copy of source's (null clears it); later changes to either do not
  // reach the other. Assigning a bitmap to itself keeps the picture.
  void Assign(const TPersistent* source) override;
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

  // Gives the bitmap pixels of its own, apart from any bitmap it shares with. They stay the
  // bitmap's until its picture is replaced (a load, Assign, SetSize, SetPixelFormat).
  HBITMAP Handle();
  // Draws into the bitmap; the canvas lives as long as the bitmap.
  TCanvas* Canvas();
  // The 32-bit pixels for drawing, built once and reused until the picture changes.
  const Surface& DrawSurface() const override;

  // The stored form in form descriptions (Data): a 32-bit little-endian byte count, then a
  // BMP file. Reading replaces the picture; an empty bitmap writes nothing.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

 private:
  void Replace(std::shared_ptr<BitmapImage> image);
  void LoadFileBytes(const TBytes& bytes);
  TBytes FileBytes() const;
  void BindCanvas();

  std::shared_ptr<BitmapImage> FImage;  // null: the empty picture
  std::unique_ptr<TCanvas> FCanvas;
  Surface* FCanvasTarget = nullptr;  // what FCanvas was last bound to, and its size
  TPoint FCanvasSize;
};
