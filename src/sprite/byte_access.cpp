// Byte and little-endian word access on an address, for the sprite record's fields.
#include "sprite/byte_access.h"

void WriteByteAt(std::uint8_t* address, std::uint8_t value) {
  *address = value;
}

std::uint8_t ReadByteAt(const std::uint8_t* address) {
  return *address;
}

void WriteWordAt(std::uint8_t* address, std::uint16_t value) {
  WriteByteAt(address, static_cast<std::uint8_t>(value & 0xFF));
  WriteByteAt(address + 1, static_cast<std::uint8_t>(value >> 8));
}

std::uint16_t ReadWordAt(const std::uint8_t* address) {
  return static_cast<std::uint16_t>(ReadByteAt(address + 1) * 256 + ReadByteAt(address));
}

std::uint8_t* OffsetPointer(std::uint8_t* address, std::uint8_t n) {
  return address + n;
}
