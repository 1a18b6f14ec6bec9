// The registry's answers. They live apart from the registration so that only a program that
// looks classes up, as reading a description does, links the library's classes in.

#include "TypInfo.h"
#include "TypInfo_p.h"

namespace {

void EnsureLibraryClasses() { [[maybe_unused]] static const bool registered = (RegisterLibraryClasses(), true); }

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
