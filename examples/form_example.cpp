// Reads a form description and paints the form's client area into a PNG file. The program
// names none of the description's classes: the library finds its panels and labels by name.

#include <cstdio>
#include <memory>

#include <murvane/Forms.h>
#include <murvane/Png.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: form_example FORM OUT.png\n");
    return 2;
  }
  int status = 0;
  try {
    std::unique_ptr<TForm> form = TForm::CreateFromFile(argv[1]);
    WritePng(form->Render(), argv[2]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "form_example: %s\n", e.Message().c_str());
    status = 1;
  }
  DoneApplication();
  return status;
}
