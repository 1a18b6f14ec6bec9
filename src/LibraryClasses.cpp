// Every class of the library that a description may name. The registry calls this before its
// first answer, so whatever reads a description links these classes in.

#include "ExtCtrls.h"
#include "Forms.h"
#include "Murvane.h"
#include "StdCtrls.h"
#include "TypInfo.h"

void RegisterLibraryClasses() {
  RegisterClass(TForm::StaticClassInfo());
  RegisterClass(TLabel::StaticClassInfo());
  RegisterClass(TImage::StaticClassInfo());
  RegisterClass(TPanel::StaticClassInfo());
  RegisterClass(TBevel::StaticClassInfo());
  RegisterClass(TShape::StaticClassInfo());
  Murvane::Register();
}
