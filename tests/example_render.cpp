// What the examples' windows must show, painted as the platform paints a form without a window:
//   example_render [--size W H] [--bitmap NAME FILE]... FORM OUT.png
// FORM is read as a program reads its embedded description, with the example's own panel
// class registered and each FILE (a .bmp file) a bitmap resource NAME (a number or a name),
// as murvane_add_resources embeds it; --size gives the form that client size after the read.
// Exit status 0 on success, 1 with a message, 2 for a wrong command line.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Forms.h"
#include "Png.h"
#include "Resources.h"
#include "TitleBarMurvane.h"

namespace {

bool IsNumber(const char* text) { return *text && std::strspn(text, "0123456789") == std::strlen(text); }

// As the build embeds a bitmap: the DIB, without the file's 14-byte header.
void RegisterBitmap(const char* name, const char* path) {
  TBytes file = ReadRegularFile(path, 64u << 20);
  if (file.size() < 14) throw Exception(AnsiString(path) + " is no bitmap file");
  file.erase(file.begin(), file.begin() + 14);
  if (IsNumber(name))
    RegisterResource(ResourceType::Bitmap, std::atoi(name), "", file);
  else
    RegisterResource(ResourceType::Bitmap, -1, name, file);
}

}  // namespace

int main(int argc, char** argv) {
  int width = -1, height = -1, i = 1;
  try {
    for (; i + 2 < argc && argv[i][0] == '-'; i += 3) {
      if (std::string(argv[i]) == "--size") {
        width = std::atoi(argv[i + 1]);
        height = std::atoi(argv[i + 2]);
      } else if (std::string(argv[i]) == "--bitmap") {
        RegisterBitmap(argv[i + 1], argv[i + 2]);
      } else {
        break;
      }
    }
    if (argc - i != 2) {
      std::fprintf(stderr, "usage: example_render [--size W H] [--bitmap NAME FILE]... FORM OUT.png\n");
      return 2;
    }
    RegisterClass(TTitleBarMurvane::StaticClassInfo());
    std::unique_ptr<TForm> form = TForm::CreateFromFile(argv[i]);
    if (width >= 0) {
      form->SetClientWidth(width);
      form->SetClientHeight(height);
    }
    WritePng(form->Render(), argv[i + 1]);
  } catch (const Exception& e) {
    std::fprintf(stderr, "example_render: %s\n", e.Message().c_str());
    return 1;
  }
  DoneApplication();
  return 0;
}
