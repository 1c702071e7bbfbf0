// Byte access: to be written.
#include "sprite/byte_access.h"

// Placeholder definitions until this file is written.
void WriteByteAt(std::uint8_t*, std::uint8_t) {}
std::uint8_t ReadByteAt(const std::uint8_t*) {
  return 0;
}
void WriteWordAt(std::uint8_t*, std::uint16_t) {}
std::uint16_t ReadWordAt(const std::uint8_t*) {
  return 0;
}
std::uint8_t* OffsetPointer(std::uint8_t* a, std::uint8_t n) {
  return a + n;
}
