// The process entry point of programs that define WinMain, as the platform's programs do.

#include <string>

#include "Forms.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  constexpr int kShowNormal = 1;
  int result = WinMain(nullptr, nullptr, commandLine.data(), kShowNormal);
  // A WinMain shows what failed and returns 0; the application knows whether it failed.
  if (result == 0 && Application) result = Application->ExitCode();
  DoneApplication();
  return result;
}
