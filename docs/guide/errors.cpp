// What a program catches.

#include <cstdio>

#include <murvane/Forms.h>

void OpenOrSay(const AnsiString& path) {
  try {
    TForm* form = nullptr;
    Application->CreateFormFromFile(path, form);
  } catch (const EFOpenError& e) {  // the file cannot be opened
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const EParserError& e) {  // the text form is not well formed
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const EClassNotFound& e) {  // it names a class nobody registered
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const EReadError& e) {  // a property, a value, a binary stream
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  }
}
