// Arbitrary bytes as a form description in the text form; a leading blank keeps bytes that
// start like a binary stream in the text parser.

#include <cstddef>
#include <cstdint>

#include "FormFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  if (!IsBinaryFormDescription(input)) {
    FuzzFormDescription(input);
  } else {
    TBytes text{' '};
    text.insert(text.end(), data, data + size);
    FuzzFormDescription(text);
  }
  return 0;
}
