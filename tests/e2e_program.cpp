// A program with one window read from its own description, as the demo is made; the
// end-to-end test runs it under Xvfb.

#include "Forms.h"
#include "StdCtrls.h"

class TE2EForm : public TForm {
 public:
  explicit TE2EForm(TComponent* owner) : TForm(owner) { ReadFormResource(); }

  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;

  MRV_CLASS_INFO;
};

const TClassInfo& TE2EForm::StaticClassInfo() {
  static const TClassInfo info(
      "TE2EForm", &TForm::StaticClassInfo(), {}, {},
      {Prop::Field<TE2EForm>("Label1", &TE2EForm::Label1), Prop::Field<TE2EForm>("Label2", &TE2EForm::Label2)});
  return info;
}

TE2EForm* E2EForm = nullptr;

int WinMain(void*, void*, char*, int) {
  try {
    Application->Initialize();
    Application->CreateForm(E2EForm);
    Application->Run();
  } catch (Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
