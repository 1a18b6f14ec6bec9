// A main of the program's own: it runs the form the build embedded as RCDATA MAINFORM, and
// ends the application itself.

#include <cstdio>

#include <murvane/Forms.h>

int main() {
  int status = 0;
  try {
    TForm* form = nullptr;
    Application->CreateFormFromResource("MAINFORM", form);
    Application->Run();
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.Message().c_str());
    status = 1;
  }
  // Frees the forms and the application object, and closes the display.
  DoneApplication();
  return status;
}
