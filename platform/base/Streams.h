#pragma once
// Byte streams: what pictures and form descriptions are read from and written to.

#include <cstddef>
#include <cstdint>

#include "SysUtils.h"

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to count bytes; returns how many were read (fewer only at the end).
  virtual std::size_t Read(void* buffer, std::size_t count) = 0;
  virtual void Write(const void* buffer, std::size_t count) = 0;
  virtual std::size_t Position() const = 0;
  virtual void SetPosition(std::size_t position) = 0;
  virtual std::size_t Size() const = 0;

  std::size_t Remaining() const { return Size() - Position(); }
  // Reads exactly count bytes or raises EReadError ("Stream read error").
  void ReadBuffer(void* buffer, std::size_t count);
  void WriteBuffer(const void* buffer, std::size_t count) { Write(buffer, count); }
  TBytes ReadBytes(std::size_t count);
};

// A growable in-memory stream; also serves as a read-only view over bytes it copies.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(TBytes bytes) : FBytes(std::move(bytes)) {}

  std::size_t Read(void* buffer, std::size_t count) override;
  void Write(const void* buffer, std::size_t count) override;
  std::size_t Position() const override { return FPosition; }
  void SetPosition(std::size_t position) override;
  std::size_t Size() const override { return FBytes.size(); }

  const TBytes& Bytes() const { return FBytes; }
  TBytes TakeBytes() {
    FPosition = 0;
    return std::move(FBytes);
  }
  void Clear() {
    FBytes.clear();
    FPosition = 0;
  }

 private:
  TBytes FBytes;
  std::size_t FPosition = 0;
};
