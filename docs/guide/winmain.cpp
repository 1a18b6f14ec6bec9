// The platform's entry point: the program defines WinMain, and Murvane::main, the library's
// main, calls it and ends the application after it returns.

#include <murvane/Forms.h>

int WinMain(void*, void*, char*, int) {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateFormFromFile("Main.dfm", form);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
