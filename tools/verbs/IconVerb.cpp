// mrvform icon SIZE IN.ico OUT.png: the icon as a desktop's icon theme takes it, SIZE × SIZE
// pixels with their transparency.

#include <cstdlib>

#include "Icon.h"
#include "MrvForm.h"
#include "Png.h"

namespace {

// The icon sizes desktops' themes hold, from 16 to 512.
int IconSize(const AnsiString& text) {
  char* end = nullptr;
  const long size = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || size < 16 || size > 512)
    throw EUsage("SIZE is a number of pixels from 16 to 512, not '" + text + "'");
  return static_cast<int>(size);
}

// Nearest pixels, so that the squares of a small icon stay squares.
IconImage Scaled(const IconImage& icon, int size) {
  IconImage out{size, size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) * size)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      out.Pixels[static_cast<std::size_t>(y) * size + x] =
          icon.Pixels[static_cast<std::size_t>(y * icon.Height / size) * icon.Width + x * icon.Width / size];
  return out;
}

}  // namespace

int IconVerb(const TArgs& args) {
  ExpectArgumentCount(args, 3);
  const int size = IconSize(args[0]);
  IconImage icon;
  try {
    icon = ReadIcon(ReadInputFile(args[1]), size);
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(args[1] + ": " + e.Message());
  }
  const IconImage out = Scaled(icon, size);
  WritePngWithAlpha(out.Width, out.Height, out.Pixels, args[2]);
  return 0;
}
