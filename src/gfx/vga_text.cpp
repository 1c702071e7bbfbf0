// Text mode as the VGA shows it: 80 x 25 cells of 9 x 16 pixels through the attribute palette.
// (Placeholder glyphs: every non-blank character shows as a block.)
#include <cstring>

#include "gfx/vga.h"

namespace vga {
namespace {
constexpr std::uint8_t kAttributePalette[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                56, 57, 58, 59, 60, 61, 62, 63};
}

void RenderText(const Frame& frame, std::uint8_t* out) {
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const std::uint8_t ch = frame.text[2 * (row * kTextColumns + col)];
      const std::uint8_t attr = frame.text[2 * (row * kTextColumns + col) + 1];
      const std::uint8_t fg = kAttributePalette[attr & 15], bg = kAttributePalette[(attr >> 4) & 7];
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCellWidth; ++x) {
          const bool ink = ch != ' ' && ch != 0 && x < 8 && y > 2 && y < 13;
          out[(row * kCellHeight + y) * kTextWidth + col * kCellWidth + x] = ink ? fg : bg;
        }
      }
    }
  }
}

void WriteStartupScreen() {
  const char* lines[] = {"C:\\>cd \\demos\\quentar", "", "C:\\DEMOS\\QUENTAR>quentaribol"};
  std::uint8_t* text = TextMemory();
  int row = 0;
  for (const char* line : lines) {
    for (int col = 0; line[col] != 0; ++col)
      text[2 * (row * kTextColumns + col)] = static_cast<std::uint8_t>(line[col]);
    ++row;
  }
  SetCursor(0, static_cast<std::uint8_t>(row));
}

}  // namespace vga
