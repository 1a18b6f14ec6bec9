#pragma once
// The problems the tools report, and the line each is printed as.

#include "DescriptionOrigin.h"
#include "SysUtils.h"

// What a read of a description told, or what the check found in what it built, in the file
// it stands in. Place.Line 0: a binary description
// (Place.Offset says where) or the file as a whole.
struct TProblem : TReadProblem {
  AnsiString File;
  bool Warning = false;
};

// "file:line:col: error: message [code]"; "file: byte N: error: ..." in a binary
// description, "file: error: ..." for the file as a whole. The file as FileNameToUtf8 gives
// it; what is printed goes through TextToUtf8.
AnsiString FormatProblem(const TProblem& problem);
