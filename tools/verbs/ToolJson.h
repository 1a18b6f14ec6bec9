#pragma once
// The tools' JSON: strings of text and of file names, and problems as `check --format json`
// and the view's log print them.

#include <vector>

#include "Problem.h"
#include "SysUtils.h"

// Problems as one JSON array, a problem a line.
AnsiString ProblemsAsJson(const std::vector<TProblem>& problems);
// One problem as a JSON object on one line, as the array holds it.
AnsiString ProblemAsJson(const TProblem& problem);
// A JSON string of text for people to read, as TextToUtf8 takes it.
AnsiString JsonString(const AnsiString& text);
// A JSON string of a file's name that gives its bytes back: valid UTF-8 as it is, every other
// byte as \udcHH, a lone low surrogate, the escape of the "surrogateescape" rule (Python's
// os.fsencode turns it back into the byte).
AnsiString JsonFileName(const AnsiString& path);
