#pragma once
// A C library's handle, freed with the library's own call when its owner goes. It passes for
// the raw handle, so that calls into the library read as they would without an owner.

template <class Handle, auto Free>
class Owned {
 public:
  explicit Owned(Handle handle) : FHandle(handle) {}
  ~Owned() {
    if (FHandle) Free(FHandle);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  operator Handle() const { return FHandle; }
  Handle operator->() const { return FHandle; }

 private:
  Handle FHandle;
};
