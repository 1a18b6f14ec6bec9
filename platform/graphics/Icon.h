#pragma once
// Icon files (.ico): the picture a window shows for the program, with its transparency.

#include <cstdint>
#include <vector>

#include "SysUtils.h"

struct IconImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xAARRGGBB, rows top-down
};

// Decodes the image of the file that best fits size × size: that size exactly if there is
// one, then the nearest, more colours first. A BMP image (1, 4, 8, 24 or 32 bits per pixel,
// its AND mask making pixels transparent) or a PNG one. EInvalidGraphic when malformed.
IconImage ReadIcon(const TBytes& file, int size = 32);
