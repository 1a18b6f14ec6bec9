// mrvform picture IN.bmp OUT.png: a BMP file as the platform's bitmap decodes it.

#include "Bitmap.h"
#include "MrvForm.h"
#include "Png.h"

int PictureVerb(const TArgs& args) {
  ExpectArgumentCount(args, 2);
  TBitmap bitmap;
  try {
    bitmap.LoadFromFile(args[0]);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(args[0] + ": " + e.Message());
  }
  if (bitmap.Empty()) throw EInvalidGraphic(args[0] + ": the picture is empty");
  WritePng(bitmap.DrawSurface(), args[1]);
  return 0;
}
