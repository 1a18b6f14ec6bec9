#pragma once
// `mrvform check`: every problem of a description at once, each where it stands, as compilers
// print theirs.

#include <vector>

#include "DescriptionOrigin.h"
#include "SysUtils.h"

// What a read tells, in the file it stands in. Place.Line 0: a binary description
// (Place.Offset says where) or the file as a whole.
struct TProblem : TReadProblem {
  AnsiString File;
  bool Warning = false;
};

// Reads the description at path as a program does, collecting every problem instead of
// stopping at the first: syntax errors (reading on after each), classes and properties the
// platform lacks (with the nearest property name), values that do not fit, picture files
// that do not exist, resources no program can have, duplicate names; then, as warnings,
// controls wholly outside their parent, labels whose stored bounds cut their text, and
// captions that do not fit their band. In the order they stand.
std::vector<TProblem> CheckForm(const AnsiString& path);

// "file:line:col: error: message [code]"; "file: byte N: error: ..." in a binary
// description, "file: error: ..." for the file as a whole. The file as FileNameToUtf8 gives
// it; what is printed goes through TextToUtf8.
AnsiString FormatProblem(const TProblem& problem);
// One JSON array of them all.
AnsiString ProblemsAsJson(const std::vector<TProblem>& problems);
// One problem as a JSON object on one line, as the array holds it.
AnsiString ProblemAsJson(const TProblem& problem);
// A JSON string of text for people to read, as TextToUtf8 takes it.
AnsiString JsonString(const AnsiString& text);
// A JSON string of a file's name that gives its bytes back: valid UTF-8 as it is, every other
// byte as \udcHH, a lone low surrogate, the escape of the "surrogateescape" rule (Python's
// os.fsencode turns it back into the byte).
AnsiString JsonFileName(const AnsiString& path);
