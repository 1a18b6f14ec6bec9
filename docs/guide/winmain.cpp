// The platform's entry point: the program defines WinMain, and Murvane::main, the library's
// main, calls it and ends the application after it returns.

#include <murvane/CommandLine.h>
#include <murvane/Forms.h>

int WinMain(void*, void*, char*, int) {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    // The first argument names the description, a path with spaces as one argument.
    Application->CreateFormFromFile(ParamCount() >= 1 ? ParamStr(1) : AnsiString("Main.dfm"), form);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
