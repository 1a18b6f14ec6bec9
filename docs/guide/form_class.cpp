// Forms of a class of the program's own, whose published fields the reader binds by name.

#include <murvane/Forms.h>
#include <murvane/Murvane.h>

// Read from the RCDATA resource named after the class in capitals, TMAINFORM, at the end of
// its constructor, and made by CreateForm.
class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner) : TForm(owner) { ReadFormResource(); }
  TMurvane* Banner = nullptr;  // the description's object named Banner
  MRV_CLASS_INFO;
};

const TClassInfo& TMainForm::StaticClassInfo() {
  static const TClassInfo info("TMainForm", &TForm::StaticClassInfo(), {}, {},
                               {Prop::Field<TMainForm>("Banner", &TMainForm::Banner)});
  return info;
}

TMainForm* MainForm = nullptr;

void CreateTheMainForm() {
  Application->CreateForm(MainForm);
  MainForm->Banner->SetCaption("Bound by name");
}

// Registered with a factory, so that a description naming the class makes one; it reads no
// resource itself, and comes from a file (or a resource) of any name.
class TSettingsForm : public TForm {
 public:
  using TForm::TForm;
  TMurvane* Banner = nullptr;
  MRV_CLASS_INFO;
};

const TClassInfo& TSettingsForm::StaticClassInfo() {
  static const TClassInfo info("TSettingsForm", &TForm::StaticClassInfo(), {},
                               [](TComponent* owner) -> TComponent* { return new TSettingsForm(owner); },
                               {Prop::Field<TSettingsForm>("Banner", &TSettingsForm::Banner)});
  return info;
}

TSettingsForm* OpenSettings(const AnsiString& path) {
  RegisterClass(TSettingsForm::StaticClassInfo());  // before the first read; again is harmless
  TSettingsForm* settings = nullptr;
  // EReadError when the description's root class is not TSettingsForm.
  Application->CreateFormFromFile(path, settings);
  return settings;
}
