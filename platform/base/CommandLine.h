#pragma once
// The program's arguments as it was started, and the one-string command line that WinMain is
// handed, quoted so that it splits back into the same arguments.

#include <vector>

#include "SysUtils.h"

// What main was given: Murvane::main records it before WinMain runs; a program with a main
// of its own may record its argc and argv the same way. Until then there are no arguments.
void SetParams(int argc, const char* const* argv);
// The number of arguments after the program's name.
int ParamCount();
// ParamStr(0) is the program as it was started, ParamStr(1) .. ParamStr(ParamCount()) the
// arguments; any other index gives an empty string.
AnsiString ParamStr(int index);

// The arguments joined by single spaces, each quoted as the platform's command lines are: an
// empty argument, or one with a space or a tab, stands in double quotes; a double quote in an
// argument is written \" and the backslashes right before it, or before the closing quote,
// are doubled. Other backslashes stay as they are.
AnsiString QuoteCommandLine(const std::vector<AnsiString>& arguments);
// The arguments of such a command line: spaces and tabs outside quotes separate them; 2n
// backslashes before a double quote give n and the quote opens or closes quoting, 2n+1 give n
// and a literal quote; other backslashes are literal.
std::vector<AnsiString> SplitCommandLine(const AnsiString& commandLine);
