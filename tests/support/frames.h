// Frames made up for the tests: graphics of random pixels and colours, and text screens with the
// cursor where a case wants it.
#pragma once

#include <cstdint>

#include "gfx/vga.h"

namespace qbtest {

// A graphics frame numbered seed: random pixels and a random table of 6-bit components.
vga::Frame RandomGraphics(std::uint32_t seed);

struct TextScreen {
  const char* name;
  bool random_cells;  // false: the prompt of power-on
  std::uint8_t cursor_column, cursor_row;
  bool cursor_on;
  std::uint8_t cursor_char;  // 0: leave the cell as it is
};
// The text screen of the case with a random colour table. Resets the adapter.
vga::Frame TextFrame(const TextScreen& screen, std::uint32_t seed);

}  // namespace qbtest
