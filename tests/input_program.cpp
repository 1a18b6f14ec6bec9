// A window whose panels print every mouse and key event they get, one line each on standard
// output; the input end-to-end test drives it with xdotool under Xvfb.
//
//   Form 300 x 200 at (50, 40)
//   +- Outer (10, 10, 200 x 150), tab order 0
//   |  +- In1 (10, 10, 80 x 50), tab order 0
//   |  +- In2 (100, 10, 80 x 50), tab order 1
//   +- Side (220, 10, 70 x 150), tab order 1

#include <cstdio>

#include "InputTestSupport.h"

class TInputForm : public TForm {
 public:
  explicit TInputForm(TComponent* owner) : TForm(owner) {
    SetName("Form");
    SetBounds(50, 40, 300, 200);
    FLog.Echo = [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    };
    FLog.Watch(*this);
    TInputPanel* outer = Stop(*this, "Outer", {10, 10, 210, 160}, 0);
    Stop(*outer, "In1", {10, 10, 90, 60}, 0);
    Stop(*outer, "In2", {100, 10, 180, 60}, 1);
    Stop(*this, "Side", {220, 10, 290, 160}, 1);
  }

 private:
  TInputPanel* Stop(TWinControl& parent, const char* name, TRect bounds, int order) {
    TInputPanel* p = AddPanel(*this, parent, name, bounds, FLog);
    p->SetTabStop(true);
    p->SetTabOrder(order);
    return p;
  }

  TInputLog FLog;
};

TInputForm* InputForm = nullptr;

int WinMain(void*, void*, char*, int) {
  try {
    Application->Initialize();
    Application->CreateForm(InputForm);
    Application->Run();
  } catch (Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
