#pragma once
// Reading what was drawn on a surface: every pixel as a letter, the box around every changed
// pixel, and a picture of the surface as text for failure messages.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Surface.h"
#include "Types.h"

// The smallest rectangle holding every pixel that is not background (empty when none is),
// and how many such pixels there are.
struct Ink {
  TRect Box;
  int Count = 0;
};

inline Ink InkOf(const Surface& s, std::uint32_t background) {
  Ink ink;
  TRect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.Pixel(x, y) != background) {
        ++ink.Count;
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1), std::max(box.Bottom, y + 1)};
      }
  if (ink.Count > 0) ink.Box = box;
  return ink;
}

// One line per row: '.' background, '#' the colour given, '+' anything else.
inline std::string Picture(const Surface& s, std::uint32_t background, std::uint32_t colour) {
  std::string text = "\n";
  for (int y = 0; y < s.Height(); ++y) {
    for (int x = 0; x < s.Width(); ++x) {
      std::uint32_t p = s.Pixel(x, y);
      text += p == background ? '.' : p == colour ? '#' : '+';
    }
    text += '\n';
  }
  return text;
}

// Every row as text, each pixel as its letter in legend; '?' for a pixel the legend lacks.
inline std::vector<std::string> Rows(const Surface& s, std::initializer_list<std::pair<std::uint32_t, char>> legend) {
  std::vector<std::string> rows;
  for (int y = 0; y < s.Height(); ++y) {
    std::string row;
    for (int x = 0; x < s.Width(); ++x) {
      char letter = '?';
      for (const auto& [pixel, l] : legend)
        if (s.Pixel(x, y) == pixel) letter = l;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}
