// A program of one's own in a newer standard than the library's: it must compile as such
// with the package's flags after its own -std.
#include <murvane/Forms.h>

#include <utility>

int main(int argc, char**) {
  if (argc < 0) std::unreachable();
  return 0;
}
