#pragma once
// The tests' one way to set a variable of the environment for what they run next.

#include <cstdlib>

// Sets name to value, or takes it out of the environment when value is null.
inline void SetOrUnset(const char* name, const char* value) {
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
}
