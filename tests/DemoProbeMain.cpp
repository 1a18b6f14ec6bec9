// The entry of the demo's test builds: every message box goes to standard output, one line
// each with what the program holds at that moment, so that a test sees what would be shown.
// Like a real box, it stays until it is answered: a line on standard input (or its end), so
// that a test sees the screen while the box is up.
// The hook is put in place here, before WinMain, since the order in which static objects of
// different files start is not fixed.

#include <cstdio>

#include "DemoForm.h"
#include "Dialogs.h"

int main() {
  MessageBoxHook = [](const AnsiString& title, const AnsiString& text, MessageKind kind) {
    std::printf("%s box \"%s\": %s | Form1 %s\n", kind == MessageKind::Error ? "error" : "information", title.c_str(),
                text.c_str(), Form1 ? "set" : "null");
    std::fflush(stdout);
    char answer[16];
    if (!std::fgets(answer, sizeof answer, stdin)) return;
  };
  const int returned = WinMain(nullptr, nullptr, nullptr, 1);
  // As Murvane::main ends the program.
  const int status = returned == 0 ? Application->ExitCode() : returned;
  std::printf("WinMain returned %d | main form %s | exit %d\n", returned, Application->MainForm() ? "set" : "none",
              status);
  DoneApplication();
  return status;
}
