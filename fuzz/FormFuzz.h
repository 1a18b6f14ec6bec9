#pragma once
// What both form-description fuzz targets do with a description: read it into a root that
// exists and into one the reader creates, and write what was read. Bad input must be
// refused with a platform exception. What reads must survive its own writer: not at the
// first writing, since an empty string is not stored even where the constructor's default
// is another (Font.Name = ''), but from the second on.

#include <cstdlib>
#include <memory>
#include <span>

#include "../tests/FormTestClasses.h"
#include "FuzzBudget.h"
#include "Streaming.h"

inline void FuzzFormDescription(std::span<const std::uint8_t> description) {
  static const bool registered = (RegisterTestClasses(), true);
  (void)registered;
  try {
    TTestRoot root(nullptr);
    ReadComponentFromDescription(description, root);
    TTestRoot second(nullptr);
    ReadComponentFromDescription(WriteComponentBinary(root), second);
    TBytes written = WriteComponentBinary(second);
    TTestRoot third(nullptr);
    ReadComponentFromDescription(written, third);
    if (WriteComponentBinary(third) != written || WriteComponentText(third) != ObjectBinaryToText(written))
      std::abort();
  } catch (const Exception&) {
  }
  try {
    std::unique_ptr<TComponent> created(CreateComponentFromDescription(description, nullptr));
  } catch (const Exception&) {
  }
  try {
    AnsiString text = FormDescriptionToText(description);
    if (ObjectBinaryToText(
            ObjectTextToBinary(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))) != text)
      std::abort();
  } catch (const Exception&) {
  }
}
