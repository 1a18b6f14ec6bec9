// What the Wayland end-to-end test asks of a compositor's screenshot:
//   screenshot_probe find SHOT.png EXPECTED.png
//       prints "X Y", where in the screenshot the picture shows pixel for pixel, and exits 0;
//       exits 1 when it shows nowhere, 2 for a wrong command line.
// A compositor places a window where it likes, so the picture is looked for everywhere.

#include <cstdio>
#include <optional>
#include <string>

#include "Png.h"
#include "SysUtils.h"
#include "Types.h"

namespace {

bool ShowsAt(const Surface& shot, const Surface& picture, int x, int y) {
  for (int row = 0; row < picture.Height(); ++row)
    for (int column = 0; column < picture.Width(); ++column)
      if (shot.Pixel(x + column, y + row) != picture.Pixel(column, row)) return false;
  return true;
}

std::optional<TPoint> Find(const Surface& shot, const Surface& picture) {
  const std::uint32_t first = picture.Pixel(0, 0);
  for (int y = 0; y + picture.Height() <= shot.Height(); ++y)
    for (int x = 0; x + picture.Width() <= shot.Width(); ++x)
      if (shot.Pixel(x, y) == first && ShowsAt(shot, picture, x, y)) return TPoint{x, y};
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || std::string(argv[1]) != "find") {
    std::fprintf(stderr, "usage: screenshot_probe find SHOT.png EXPECTED.png\n");
    return 2;
  }
  try {
    const Surface shot = ReadPng(argv[2]);
    const Surface picture = ReadPng(argv[3]);
    if (picture.Empty()) throw Exception("the picture is empty");
    std::optional<TPoint> place = Find(shot, picture);
    if (!place) return 1;
    std::printf("%d %d\n", place->X, place->Y);
    return 0;
  } catch (const Exception& e) {
    std::fprintf(stderr, "screenshot_probe: %s\n", e.Message().c_str());
    return 1;
  }
}
