/*
 * TStream builds exact reads on the virtual Read; TMemoryStream is a byte vector and a position
 * that SetPosition keeps within its size. A write past the end grows the bytes.
 */
#include "Streams.h"

#include <algorithm>
#include <cstring>

void TStream::ReadBuffer(void* buffer, std::size_t count) {
  if (Read(buffer, count) != count) throw EReadError("Stream read error");
}

TBytes TStream::ReadBytes(std::size_t count) {
  // Checked before allocating, so a huge count throws instead of reserving memory.
  if (count > Remaining()) throw EReadError("Stream read error");
  TBytes bytes(count);
  ReadBuffer(bytes.data(), count);
  return bytes;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  // The inner min keeps the subtraction from wrapping when the position lies past the end.
  std::size_t n = std::min(count, FBytes.size() - std::min(FPosition, FBytes.size()));
  if (n) std::memcpy(buffer, FBytes.data() + FPosition, n);
  FPosition += n;
  return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (FPosition + count > FBytes.size()) FBytes.resize(FPosition + count);
  if (count) std::memcpy(FBytes.data() + FPosition, buffer, count);
  FPosition += count;
}

void TMemoryStream::SetPosition(std::size_t position) {
  if (position > FBytes.size()) throw EStreamError("Stream position out of range");
  FPosition = position;
}
