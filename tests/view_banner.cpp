// Whether a picture of `mrvform view` shows the banner of problems over the last good form,
// judged by its pixels alone, for the end-to-end test:
//   view_banner SHOWN.png UNDER.png
// exits 0 when SHOWN is UNDER with a band across its top in the colour of an error (maroon at
// both edges of every row of it), at least a line of lettering high and lettered in white,
// and every pixel below the band UNDER's; else says what differs and exits 1.

#include <cstdio>

#include "Png.h"
#include "SysUtils.h"

namespace {

constexpr std::uint32_t kMaroon = 0x800000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
// A line of 8-point lettering at 96 pixels per inch, with nothing around it.
constexpr int kLeastRows = 11;

AnsiString Judge(const Surface& shown, const Surface& under) {
  if (shown.Width() != under.Width() || shown.Height() != under.Height())
    return "the picture is " + IntToStr(shown.Width()) + " x " + IntToStr(shown.Height()) + ", the form " +
           IntToStr(under.Width()) + " x " + IntToStr(under.Height());
  const int right = shown.Width() - 1;
  int rows = 0;
  while (rows < shown.Height() && shown.Pixel(0, rows) == kMaroon && shown.Pixel(right, rows) == kMaroon) ++rows;
  if (rows < kLeastRows) return "the band across the top is " + IntToStr(rows) + " rows high";
  if (rows == shown.Height()) return "the band covers the whole form";
  int lettered = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < shown.Width(); ++x) lettered += shown.Pixel(x, y) == kWhite;
  if (lettered < 20) return "the band holds " + IntToStr(lettered) + " white pixels";
  for (int y = rows; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x)
      if (shown.Pixel(x, y) != under.Pixel(x, y))
        return "below the band of " + IntToStr(rows) + " rows, (" + IntToStr(x) + ", " + IntToStr(y) +
               ") is not the form's";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: view_banner SHOWN.png UNDER.png\n", stderr);
    return 2;
  }
  try {
    const AnsiString differs = Judge(ReadPng(argv[1]), ReadPng(argv[2]));
    if (differs.empty()) return 0;
    std::fprintf(stderr, "view_banner: %s\n", differs.c_str());
  } catch (const Exception& e) {
    std::fprintf(stderr, "view_banner: %s\n", e.Message().c_str());
  }
  return 1;
}
