#pragma once
// TPicture: a picture of any kind the library reads (bitmap, PNG, JPEG, icon), as an image
// control holds it, with the class name its description gives.
//
// Stored in descriptions as Data: the graphic's class name as a short string (a length byte,
// then the name), then that class's own data:
//   TBitmap                                 Bitmap.Data's layout: a 32-bit little-endian
//                                           count, then a BMP file
//   TPngImage, TPNGObject,
//   TPortableNetworkGraphic                 the PNG file
//   TJPEGImage, TJpegImage                  a 32-bit little-endian count, then the JPEG file
//   TIcon                                   the .ico file
// An empty class name (with only zero bytes after it) is no picture. The PNG, JPEG and icon
// files are also read behind a count, or without one: each writer has its own habit, and the
// file's signature tells them apart. The name is matched without regard to case, and a
// picture read keeps its bytes and its class name as they were, to be written back exactly.

#include <functional>
#include <memory>

#include "Bitmap.h"
#include "FileGraphic.h"
#include "Graphic.h"
#include "Persistent.h"
#include "Streams.h"
#include "SysUtils.h"

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // Null while there is no picture.
  const TGraphic* Graphic() const { return FGraphic.get(); }
  // The class name the picture is stored under; empty without a picture.
  const AnsiString& GraphicClassName() const { return FClassName; }
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }
  // Pixels 0xAARRGGBB for a picture whose pixels carry their opacity (a PNG with alpha, an
  // icon); null for any other.
  const Surface* Translucent() const;
  // The picture's bitmap, to draw on or load into; a picture of another kind, or none, is
  // replaced by an empty bitmap first. Once handed out, Data is written from the bitmap.
  TBitmap* Bitmap();

  // A BMP, PNG, JPEG or icon file, told apart by its first bytes (not by the name's
  // extension); EInvalidGraphic for anything else, and the picture stays as it was.
  void LoadFromFile(const AnsiString& path);
  // A picture, a bitmap, or null to clear it.
  void Assign(const TPersistent* source) override;
  // Told after every change of the picture as a whole (not of drawing on its bitmap).
  void SetOnChange(std::function<void()> onChange) { FOnChange = std::move(onChange); }

  // Data as the class comment lays it out. A refused read (EInvalidGraphic naming the class
  // and why) leaves the picture as it was; an empty one clears it, and no picture writes
  // nothing.
  void ReadData(TStream& stream);
  void WriteData(TStream& stream) const;

  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  void Replace(std::unique_ptr<TGraphic> graphic, AnsiString className, TBytes data);

  std::unique_ptr<TGraphic> FGraphic;
  AnsiString FClassName;
  // Data as it was read, written back while the picture is unchanged; empty: made afresh.
  TBytes FData;
  std::function<void()> FOnChange;
};
