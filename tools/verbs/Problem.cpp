#include "Problem.h"

#include "Text.h"

// Appended piece by piece: GCC 12 at -O3 takes a chain of + on temporaries for an overlap.
AnsiString FormatProblem(const TProblem& p) {
  AnsiString line = FileNameToUtf8(p.File);
  if (p.Place.Line > 0) {
    line += ':';
    line += IntToStr(p.Place.Line);
    line += ':';
    line += IntToStr(p.Place.Column);
  } else if (p.Place.Offset > 0) {
    line += ": byte ";
    line += IntToStr(static_cast<long long>(p.Place.Offset));
  }
  line += p.Warning ? ": warning: " : ": error: ";
  line += p.Message;
  line += " [";
  line += ProblemCodeName(p.Code);
  line += ']';
  return line;
}
