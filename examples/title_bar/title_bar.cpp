// A window of panels that put their captions on bars, from a description embedded in the
// program (RCDATA TITLES) that names the program's own panel class.

#include <murvane/Forms.h>

#include "TitleBarMurvane.h"

int WinMain(void*, void*, char*, int) {
  try {
    // Before the first read: a description can then name the class.
    RegisterClass(TTitleBarMurvane::StaticClassInfo());
    TForm* form = nullptr;
    Application->CreateFormFromResource("TITLES", form);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
