// Made-up frames, the same for a seed on every run.
#include "support/frames.h"

#include <random>

namespace qbtest {

// Fills frames from a Mersenne Twister, so equal seeds give equal bytes. Text frames begin as the
// adapter's snapshot after a reset and are then altered.
vga::Frame RandomGraphics(std::uint32_t seed) {
  std::mt19937 random(seed);
  vga::Frame frame;
  frame.number = seed;
  frame.mode = vga::kModeGraphics;
  for (std::uint8_t& p : frame.pixels)
    p = static_cast<std::uint8_t>(random());
  for (std::uint8_t& c : frame.dac)
    c = static_cast<std::uint8_t>(random() & 63);
  return frame;
}

vga::Frame TextFrame(const TextScreen& screen, std::uint32_t seed) {
  vga::Reset();
  vga::Frame frame;
  vga::Snapshot(frame);
  std::mt19937 random(seed);
  // Cells draw before the colours, so with one seed the table comes from later draws when the
  // cells are random.
  if (screen.random_cells) {
    for (std::uint8_t& b : frame.text)
      b = static_cast<std::uint8_t>(random());
  }
  for (std::uint8_t& d : frame.dac)
    d = static_cast<std::uint8_t>(random() & 63);
  frame.cursor_column = screen.cursor_column;
  frame.cursor_row = screen.cursor_row;
  frame.cursor_on = screen.cursor_on;
  // A cell is two bytes, character first: row 0, column 5 is byte 10.
  if (screen.cursor_char != 0)
    frame.text[2 * (screen.cursor_row * vga::kTextColumns + screen.cursor_column)] =
        screen.cursor_char;
  return frame;
}

}  // namespace qbtest
