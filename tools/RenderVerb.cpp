// mrvform render FORM OUT.png: the root form's client area as its window shows it.

#include "Forms.h"
#include "MrvForm.h"
#include "Png.h"

int RenderVerb(const TArgs& args) {
  ExpectArgumentCount(args, 2);
  std::unique_ptr<TForm> form;
  try {
    form = TForm::CreateFromDescription(ReadInputFile(args[0]));
  } catch (const Exception& e) {
    throw Exception(args[0] + ": " + e.Message());
  }
  WritePng(form->Render(), args[1]);
  return 0;
}
