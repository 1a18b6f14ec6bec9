#pragma once
// The one comparison of whole pictures in the tests: on a difference it names the first
// pixel that differs and writes both pictures beside the test's output, <name>-actual.png
// and <name>-expected.png, for the reader to look at.

#include <gtest/gtest.h>

#include <string>

#include "Png.h"
#include "Surface.h"

inline ::testing::AssertionResult SamePixels(const Surface& actual, const Surface& expected, const std::string& name) {
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return ::testing::AssertionFailure() << name << ": " << actual.Width() << " x " << actual.Height() << ", expected "
                                         << expected.Width() << " x " << expected.Height();
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x)
      if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
        WritePng(actual, name + "-actual.png");
        WritePng(expected, name + "-expected.png");
        return ::testing::AssertionFailure() << name << ": pixel (" << x << ", " << y << ") is " << std::hex
                                             << actual.Pixel(x, y) << ", expected " << expected.Pixel(x, y);
      }
  return ::testing::AssertionSuccess();
}
