// The glyph sheet: cell g at column g % 16, row g / 16; its code in 3 x 5 digits at (2, 1) of the
// cell, the glyph box at (3, 8) inside a frame one pixel wider all round.
#include "remix/glyph_sheet.h"

namespace remix {
namespace {

constexpr int kColumns = 16, kCellWidth = 16, kCellHeight = 20;
constexpr int kBoxX = 3, kBoxY = 8;
constexpr std::uint8_t kPaper = 254, kFrame = 255;

// Digits 0 to 9, five rows of three pixels each, the bits from the left.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7}};

int box_origin(int g, int& y) {
  y = (g / kColumns) * kCellHeight + kBoxY;
  return (g % kColumns) * kCellWidth + kBoxX;
}

}  // namespace

IndexedImage MakeGlyphSheet(const std::vector<std::uint8_t>& glyphs) {
  IndexedImage sheet;
  sheet.width = kSheetWidth;
  sheet.height = kSheetHeight;
  sheet.pixels.assign(static_cast<std::size_t>(kSheetWidth) * kSheetHeight, kPaper);
  // 0 the glyph's background, every other byte white ink; the paper and the frames apart.
  sheet.palette.assign(256, Rgb{255, 255, 255});
  sheet.palette[0] = Rgb{0, 0, 0};
  sheet.palette[kPaper] = Rgb{40, 44, 64};
  sheet.palette[kFrame] = Rgb{128, 136, 160};
  const auto put = [&](int x, int y, std::uint8_t v) {
    sheet.pixels[static_cast<std::size_t>(y) * kSheetWidth + x] = v;
  };
  for (int g = 0; g < kGlyphCount; ++g) {
    int oy = 0;
    const int ox = box_origin(g, oy);
    const int code = 32 + g;
    const int digits[3] = {code / 100, code / 10 % 10, code % 10};
    for (int d = 0; d < 3; ++d) {
      for (int r = 0; r < 5; ++r) {
        for (int k = 0; k < 3; ++k) {
          if ((kDigits[digits[d]][r] >> (2 - k) & 1) != 0)
            put(ox - 1 + 4 * d + k, oy - 7 + r, kFrame);
        }
      }
    }
    for (int i = -1; i <= 10; ++i) {
      put(ox + i, oy - 1, kFrame);
      put(ox + i, oy + 10, kFrame);
      put(ox - 1, oy + i, kFrame);
      put(ox + 10, oy + i, kFrame);
    }
    for (int r = 0; r < 10; ++r) {
      for (int k = 0; k < 10; ++k)
        put(ox + k, oy + r, glyphs[static_cast<std::size_t>(g) * 100 + r * 10 + k]);
    }
  }
  return sheet;
}

std::string ReadGlyphSheet(const IndexedImage& sheet, std::vector<std::uint8_t>& glyphs) {
  if (sheet.width != kSheetWidth || sheet.height != kSheetHeight) {
    return "is " + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
           " pixels; a glyph sheet is 256 x 180, 16 x 9 cells of 16 x 20 pixels as export "
           "writes it";
  }
  glyphs.assign(kGlyphBytes, 0);
  for (int g = 0; g < kGlyphCount; ++g) {
    int oy = 0;
    const int ox = box_origin(g, oy);
    for (int r = 0; r < 10; ++r) {
      for (int k = 0; k < 10; ++k) {
        glyphs[static_cast<std::size_t>(g) * 100 + r * 10 + k] =
            sheet.pixels[static_cast<std::size_t>(oy + r) * kSheetWidth + ox + k];
      }
    }
  }
  return "";
}

}  // namespace remix
