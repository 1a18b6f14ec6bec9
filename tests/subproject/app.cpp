// Includes the library as a program does and finds the form it embeds.
#include <murvane/Forms.h>
#include <murvane/Resources.h>

// The layers' headers stay off a program's include path: only <murvane/...> is there.
#if __has_include(<Forms.h>) || __has_include(<Types.h>) || __has_include(<Text.h>)
#error "the library's source folders are on the program's include path"
#endif

#include <cstdio>

int main() {
  if (FindResource(0, ResourceType::RCData, "TFORM1") == nullptr) {
    std::fputs("the embedded form TFORM1 is missing\n", stderr);
    return 1;
  }
  return 0;
}
