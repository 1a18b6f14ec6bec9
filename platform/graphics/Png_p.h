#pragma once
// libpng's simplified reader and writer, shared by the PNG files and the PNG images of icons.

#include <png.h>

#include <cstring>

// png_image owns libpng state until png_image_free.
struct PngImage {
  png_image Image;
  PngImage() {
    std::memset(&Image, 0, sizeof Image);
    Image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&Image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};
