// The process entry point of programs that define WinMain, as the platform's programs do.

#include <vector>

#include "CommandLine.h"
#include "Forms.h"

int main(int argc, char** argv) {
  SetParams(argc, argv);
  // WinMain gets the arguments after the program's name as one line, quoted so that a
  // program splitting it gets them back (SplitCommandLine); ParamStr has them one by one.
  std::vector<AnsiString> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  AnsiString commandLine = QuoteCommandLine(arguments);
  constexpr int kShowNormal = 1;
  int result = WinMain(nullptr, nullptr, commandLine.data(), kShowNormal);
  // A WinMain shows what failed and returns 0; the application knows whether it failed.
  if (result == 0 && Application) result = Application->ExitCode();
  DoneApplication();
  return result;
}
