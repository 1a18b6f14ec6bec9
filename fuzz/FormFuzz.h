#pragma once
// What both form-description fuzz targets do with a description: read it into a root that
// exists and into one the reader creates, write what was read and read that again. Bad
// input must be refused with a platform exception; what reads must survive its own writer.

#include <cstdlib>
#include <memory>
#include <span>

#include "../tests/FormTestClasses.h"
#include "Streaming.h"

inline void FuzzFormDescription(std::span<const std::uint8_t> description) {
  static const bool registered = (RegisterTestClasses(), true);
  (void)registered;
  try {
    TTestRoot root(nullptr);
    ReadComponentFromDescription(description, root);
    TBytes written = WriteComponentBinary(root);
    TTestRoot again(nullptr);
    ReadComponentFromDescription(written, again);
    if (WriteComponentBinary(again) != written || WriteComponentText(again) != ObjectBinaryToText(written)) std::abort();
  } catch (const Exception&) {
  }
  try {
    std::unique_ptr<TComponent> created(CreateComponentFromDescription(description, nullptr));
  } catch (const Exception&) {
  }
  try {
    AnsiString text = FormDescriptionToText(description);
    if (ObjectBinaryToText(ObjectTextToBinary(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) != text)
      std::abort();
  } catch (const Exception&) {
  }
}
