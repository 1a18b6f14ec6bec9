// The demo program: one window full of panels, open until it is closed.

#include "DemoForm.h"

int WinMain(void*, void*, char*, int) {
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
