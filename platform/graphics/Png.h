#pragma once
// PNG files of surfaces, written with libpng: for rendered pictures and test output.

#include <cstdint>
#include <span>

#include "Surface.h"
#include "SysUtils.h"

// Writes an 8-bit RGB file; the target is replaced only once the whole file is written.
void WritePng(const Surface& surface, const AnsiString& path);
// Writes an 8-bit RGBA file of width × height pixels 0xAARRGGBB, rows top-down: a picture
// with transparency, such as an icon.
void WritePngWithAlpha(int width, int height, std::span<const std::uint32_t> argb, const AnsiString& path);
// Decodes a PNG file in memory to pixels 0xAARRGGBB (straight, not premultiplied, alpha):
// palette and grey images expanded, a picture without alpha opaque. Refuses (EInvalidGraphic,
// saying why) a malformed or cut-off file, one beyond the pixel budget and one wider or higher
// than maxSide.
Surface DecodePng(std::span<const std::uint8_t> file, std::int64_t maxSide = INT32_MAX);
// Reads any PNG as 8-bit RGB. Palette and grey images are expanded; an alpha channel is
// dropped, leaving the colour each pixel holds as stored.
Surface ReadPng(const AnsiString& path);
