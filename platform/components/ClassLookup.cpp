// The registry's answers. They live apart from the registration so that only a program that
// looks classes up, as reading a description does, links the library's classes in.

#include <algorithm>

#include "TypInfo.h"
#include "TypInfo_p.h"

namespace {

// What RegisterLibraryClasses registers, noted apart from the classes a program registered
// before the first lookup, which keep their places in front.
std::vector<const TClassInfo*> RegisterLibrary() {
  std::vector<const TClassInfo*>& classes = ClassRegistry::Classes();
  std::vector<const TClassInfo*> before = std::move(classes);
  classes.clear();
  RegisterLibraryClasses();
  std::vector<const TClassInfo*> library = std::move(classes);
  classes = std::move(before);
  for (const TClassInfo* c : library) RegisterClass(*c);
  return library;
}

const std::vector<const TClassInfo*>& EnsureLibraryClasses() {
  static const std::vector<const TClassInfo*> library = RegisterLibrary();
  return library;
}

}  // namespace

const TClassInfo* FindClass(const AnsiString& name) {
  EnsureLibraryClasses();
  for (const TClassInfo* c : ClassRegistry::Classes())
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

const std::vector<const TClassInfo*>& RegisteredClasses() {
  EnsureLibraryClasses();
  return ClassRegistry::Classes();
}

const std::vector<TPalettePage>& RegisteredComponents() {
  EnsureLibraryClasses();
  return ClassRegistry::Pages();
}

bool IsLibraryClass(const TClassInfo& info) {
  const std::vector<const TClassInfo*>& library = EnsureLibraryClasses();
  return std::any_of(library.begin(), library.end(), [&](const TClassInfo* c) { return c->InheritsFrom(info); });
}
