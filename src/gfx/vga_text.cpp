// Text mode as the VGA shows it: 80 x 25 cells of 9 x 16 pixels. Each cell's attribute picks a
// foreground and background through the default attribute palette, whose entries select colours
// 0-5, 20, 7 and 56-63 of the colour table, so fading the table fades the text screen.
#include <cstring>

#include "gfx/vga.h"

namespace vga {
namespace {

constexpr std::uint8_t kGlyphs[256 * 16] = {
#include "text_font.inc"
};

// The DOS prompt the demo was started from, with the listing of its directory above it.
constexpr const char* kStartupLines[] = {
    "",
    "C:\\>cd \\demos\\quentar",
    "",
    "C:\\DEMOS\\QUENTAR>dir /w",
    "",
    " Volume in drive C is DEMOS",
    " Directory of C:\\DEMOS\\QUENTAR",
    "",
    "[.]             [..]            QUENTAR.EXE     MIRRAN.000      MIRRAN.001",
    "MIRRAN.002      MIRRAN.003      MIRRAN.004      MIRRAN.005      MIRRAN.006",
    "MIRRAN.007      MIRRAN.008      MIRRAN.009      MIRRAN.010      MIRRAN.011",
    "       15 file(s)        298,417 bytes",
    "                      41,877,504 bytes free",
    "",
    "C:\\DEMOS\\QUENTAR>quentar",
};

}  // namespace

TextCell TextCellAt(const FrameView& frame, int row, int column) {
  const int at = 2 * (row * kTextColumns + column);
  const std::uint8_t ch = frame.text[at], attr = frame.text[at + 1];
  const bool cursor_here =
      frame.cursor_on && column == frame.cursor_column && row == frame.cursor_row;
  return {TextGlyph(ch), kAttributePalette[attr & 15], kAttributePalette[(attr >> 4) & 7],
          ch >= 0xC0 && ch <= 0xDF, cursor_here ? 14 : kCellHeight};
}

void RenderText(const Frame& frame, std::uint8_t* out) {
  const FrameView view = ViewOf(frame);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextColumns; ++col) {
      const TextCell cell = TextCellAt(view, row, col);
      for (int y = 0; y < kCellHeight; ++y) {
        const std::uint8_t bits = cell.Bits(y);
        std::uint8_t* line = out + (row * kCellHeight + y) * kTextWidth + col * kCellWidth;
        for (int x = 0; x < 8; ++x)
          line[x] = (bits & (0x80 >> x)) ? cell.fg : cell.bg;
        line[8] = cell.NinthLit(y) ? cell.fg : cell.bg;
      }
    }
  }
}

const std::uint8_t* TextGlyph(std::uint8_t ch) {
  return kGlyphs + ch * 16;
}

void WriteStartupScreen() {
  std::uint8_t* text = TextMemory();
  int row = 0;
  for (const char* line : kStartupLines) {
    for (int col = 0; line[col] != 0 && col < kTextColumns; ++col) {
      text[2 * (row * kTextColumns + col)] = static_cast<std::uint8_t>(line[col]);
    }
    ++row;
  }
  SetCursor(0, static_cast<std::uint8_t>(row));
}

}  // namespace vga
