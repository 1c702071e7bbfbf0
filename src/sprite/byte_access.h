// Byte access on an address: how the sprite record's two 16-bit fields are written and read.
#pragma once

#include <cstdint>

void WriteByteAt(std::uint8_t* address, std::uint8_t value);
std::uint8_t ReadByteAt(const std::uint8_t* address);
// Low byte at the address, high byte after it.
void WriteWordAt(std::uint8_t* address, std::uint16_t value);
std::uint16_t ReadWordAt(const std::uint8_t* address);
std::uint8_t* OffsetPointer(std::uint8_t* address, std::uint8_t n);
