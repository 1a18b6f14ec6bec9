// A window whose form, made in code, answers clicks, double-clicks, the wheel and the arrow
// keys (EventForm.h says which control answers what); each answer is told on standard output.

#include "EventForm.h"

int WinMain(void*, void*, char*, int) {
  try {
    TEventForm* form = nullptr;
    Application->CreateForm(form);
    form->SetPosition(poScreenCenter);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
