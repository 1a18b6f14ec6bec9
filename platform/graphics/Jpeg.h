#pragma once
// JPEG files, decoded with libjpeg(-turbo): the pictures of image controls.

#include <cstdint>
#include <span>

#include "Surface.h"

// Decodes a baseline or progressive JPEG file in memory (grey, YCbCr, RGB, CMYK or YCCK) to
// 0x00RRGGBB pixels. Refuses (EInvalidGraphic, saying why) a malformed file, one that ends
// before its last row and one beyond the pixel budget.
Surface DecodeJpeg(std::span<const std::uint8_t> file);
