#pragma once
// Every fuzz target decodes pictures within a small pixel budget: an input may claim any size,
// and at the default budget a few bytes of RLE would spend each run filling megabytes. The
// budget still holds every seed picture. Included by the one harness file of each target,
// which this gives its initialisation.

#include "Bmp.h"

constexpr std::int64_t kFuzzPixelBudget = std::int64_t{1} << 14;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Bmp::SetPixelBudget(kFuzzPixelBudget);
  return 0;
}
