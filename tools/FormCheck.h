#pragma once
// `mrvform check`: every problem of a description at once, each where it stands, as compilers
// print theirs.

#include <cstddef>
#include <vector>

#include "DescriptionOrigin.h"
#include "SysUtils.h"

struct TProblem {
  AnsiString File;
  int Line = 0;  // 0: a binary description (Offset says where) or the file as a whole
  int Column = 0;
  std::size_t Offset = 0;
  bool Warning = false;
  AnsiString Message;
  TProblemCode Code = TProblemCode::Syntax;
};

// Reads the description at path as a program does, collecting every problem instead of
// stopping at the first: syntax errors (reading on after each), classes and properties the
// platform lacks (with the nearest property name), values that do not fit, picture files
// that do not exist, resources no program can have, duplicate names; then, as warnings,
// controls wholly outside their parent, labels whose stored bounds cut their text, and
// captions that do not fit their band. In the order they stand.
std::vector<TProblem> CheckForm(const AnsiString& path);

// "file:line:col: error: message [code]"; "file: byte N: error: ..." in a binary
// description, "file: error: ..." for the file as a whole.
AnsiString FormatProblem(const TProblem& problem);
// One JSON array of them all.
AnsiString ProblemsAsJson(const std::vector<TProblem>& problems);
// One problem as a JSON object on one line, as the array holds it.
AnsiString ProblemAsJson(const TProblem& problem);
// A JSON string of Windows-1252 text.
AnsiString JsonString(const AnsiString& text);
