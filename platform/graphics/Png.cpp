/*
 * Converts between surfaces and PNG files through libpng's simplified API, each call keeping its
 * png_image in a PngImage so libpng's state is freed on every exit, a throw included. The two
 * writers repack or relabel their pixels into a format the simplified writer accepts, and
 * WriteImage encodes them into memory before the target file is replaced. DecodePng checks the
 * header's size before allocating any pixels, and ReadPng wraps it with the file's path and drops
 * alpha.
 */
#include "Png.h"

#include <png.h>

#include <cstring>
#include <span>

#include "Bmp.h"
#include "Png_p.h"

namespace {

constexpr std::size_t kMaxPngFileBytes = std::size_t{256} << 20;

// The simplified writer's image of the pixels in buffer, into the file at path.
void WriteImage(PngImage& png, const void* buffer, const AnsiString& path) {
  // The first call, with a null buffer, only reports the byte count into size; the trailing zeros
  // ask for no 16-bit conversion and a row stride of width times channels, i.e. tightly packed
  // rows.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png.Image, nullptr, &size, 0, buffer, 0, nullptr))
    throw EInvalidGraphic("Cannot write PNG \"" + FileNameToUtf8(path) + "\": " + png.Image.message);
  std::vector<std::uint8_t> file(size);
  // size goes in as the buffer's length and comes back as the bytes actually written, which is all
  // that is saved.
  if (!png_image_write_to_memory(&png.Image, file.data(), &size, 0, buffer, 0, nullptr))
    throw EInvalidGraphic("Cannot write PNG \"" + FileNameToUtf8(path) + "\": " + png.Image.message);
  WriteFileAtomically(path, file.data(), size);
}

}  // namespace

void WritePng(const Surface& surface, const AnsiString& path) {
  if (surface.Empty()) throw EInvalidGraphic("Cannot write an empty picture as PNG \"" + FileNameToUtf8(path) + "\"");
  // Pixels lie in memory as B, G, R, 0; the simplified writer wants tightly packed colour.
  const std::size_t w = static_cast<std::size_t>(surface.Width());
  // Three bytes a pixel with no row padding, matching the packed stride WriteImage passes.
  std::vector<std::uint8_t> rgb(w * 3 * static_cast<std::size_t>(surface.Height()));
  std::uint8_t* out = rgb.data();
  for (int y = 0; y < surface.Height(); ++y) {
    const std::uint32_t* row = surface.Row(y);
    for (std::size_t x = 0; x < w; ++x) {
      *out++ = static_cast<std::uint8_t>(row[x] >> 16);
      *out++ = static_cast<std::uint8_t>(row[x] >> 8);
      *out++ = static_cast<std::uint8_t>(row[x]);
    }
  }
  PngImage png;
  png.Image.width = static_cast<png_uint_32>(surface.Width());
  png.Image.height = static_cast<png_uint_32>(surface.Height());
  png.Image.format = PNG_FORMAT_RGB;
  WriteImage(png, rgb.data(), path);
}

void WritePngWithAlpha(int width, int height, std::span<const std::uint32_t> argb, const AnsiString& path) {
  // The span must hold exactly width × height pixels, e.g. 6 for 2 × 3; fewer or more is refused
  // before libpng sees it.
  if (width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw EInvalidGraphic("Cannot write PNG \"" + FileNameToUtf8(path) + "\": the pixels do not fill " +
                          IntToStr(width) + " x " + IntToStr(height));
  PngImage png;
  png.Image.width = static_cast<png_uint_32>(width);
  png.Image.height = static_cast<png_uint_32>(height);
  // 0xAARRGGBB lies in memory as B, G, R, A.
  png.Image.format = PNG_FORMAT_BGRA;
  WriteImage(png, argb.data(), path);
}

Surface DecodePng(std::span<const std::uint8_t> file, std::int64_t maxSide) {
  PngImage png;
  auto invalid = [&]() { return EInvalidGraphic(AnsiString("PNG image is not valid: ") + png.Image.message); };
  if (!png_image_begin_read_from_memory(&png.Image, file.data(), file.size())) throw invalid();
  // Refused before the Surface is allocated, so a tiny file whose header claims a huge image costs
  // no pixel memory.
  if (png.Image.width > maxSide || png.Image.height > maxSide ||
      !Bmp::WithinPixelBudget(png.Image.width, png.Image.height))
    throw EInvalidGraphic("PNG image of " + IntToStr(png.Image.width) + " x " + IntToStr(png.Image.height) +
                          " pixels is too large");
  // B, G, R, A in memory is 0xAARRGGBB as a pixel.
  png.Image.format = PNG_FORMAT_BGRA;
  Surface surface(static_cast<int>(png.Image.width), static_cast<int>(png.Image.height));
  // Stride 0 means rows of exactly width pixels, as Surface stores them end to end from Row(0).
  if (!png_image_finish_read(&png.Image, nullptr, surface.Row(0), 0, nullptr)) throw invalid();
  return surface;
}

Surface ReadPng(const AnsiString& path) {
  Surface surface;
  try {
    surface = DecodePng(ReadRegularFile(path, kMaxPngFileBytes));
  } catch (const EInvalidGraphic& e) {
    // Only refusals gain the path here; any other exception from reading the file passes through
    // unchanged.
    throw EInvalidGraphic("\"" + FileNameToUtf8(path) + "\": " + e.Message());
  }
  // Clearing the top byte leaves the colour each pixel holds as stored.
  for (int y = 0; y < surface.Height(); ++y)
    for (std::uint32_t& pixel : std::span(surface.Row(y), static_cast<std::size_t>(surface.Width()))) pixel &= 0xFFFFFF;
  return surface;
}
