#pragma once
// `mrvform check`: every problem of a description at once, each where it stands, as compilers
// print theirs.

#include <vector>

#include "Problem.h"
#include "SysUtils.h"

// Reads the description at path as a program does, collecting every problem instead of
// stopping at the first: syntax errors (reading on after each), classes and properties the
// platform lacks (with the nearest property name), values that do not fit, picture files
// that do not exist, resources no program can have, duplicate names; then, as warnings,
// controls wholly outside their parent, labels whose stored bounds cut their text, and
// captions that do not fit their band. In the order they stand.
std::vector<TProblem> CheckForm(const AnsiString& path);
