// Arbitrary bytes as a binary form description: behind "TPF0" unless they already start
// like a binary stream (the signature or the resource header).

#include <cstddef>
#include <cstdint>

#include "FormFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  if (IsBinaryFormDescription(input)) {
    FuzzFormDescription(input);
  } else {
    TBytes stream{'T', 'P', 'F', '0'};
    stream.insert(stream.end(), data, data + size);
    FuzzFormDescription(stream);
  }
  return 0;
}
