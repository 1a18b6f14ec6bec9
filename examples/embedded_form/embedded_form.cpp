// A window read from a description that the build embeds in the program (RCDATA GALLERY),
// whose panels take their pictures from bitmap resources embedded beside it: BRICKS by name
// and 7 by number. The form is a plain TForm: the program names none of its classes.

#include <murvane/Forms.h>

int WinMain(void*, void*, char*, int) {
  try {
    TForm* gallery = nullptr;
    Application->CreateFormFromResource("GALLERY", gallery);
    Application->Run();
  } catch (const Exception& e) {
    Application->ShowException(e);
  }
  return 0;
}
