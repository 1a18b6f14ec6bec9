#pragma once
// Sums of int properties (a bevel width twice and a border width, a position and a size) are
// reckoned in 64 bits, where no value of the properties overflows them; a result that goes back
// into an int field or a drawing call takes the nearest end of int's range.

#include <algorithm>
#include <climits>
#include <cstdint>

inline int SaturateToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
