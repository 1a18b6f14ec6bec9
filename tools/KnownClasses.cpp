#include "MrvForm.h"

#include "Forms.h"
#include "Murvane.h"
#include "StdCtrls.h"

// The panel and the platform classes a description may name. Naming them here also links
// their units in, which a static library would otherwise leave out.
void RegisterKnownClasses() {
  RegisterClass(TForm::StaticClassInfo());
  RegisterClass(TLabel::StaticClassInfo());
  Murvane::Register();
}
