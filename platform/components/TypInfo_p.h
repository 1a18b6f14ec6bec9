#pragma once
// The registry's store, which RegisterClass and RegisterComponents fill (TypInfo.cpp) and
// the lookups read (ClassLookup.cpp).

#include <vector>

#include "TypInfo.h"

namespace ClassRegistry {
std::vector<const TClassInfo*>& Classes();
std::vector<TPalettePage>& Pages();
}  // namespace ClassRegistry
