// The font as a sheet that a paint program edits: 16 x 9 cells of 16 x 20 pixels, each with its
// character code written above a framed 10 x 10 box that holds the glyph. Inside a box the
// pixel is the font's byte itself (0 background, anything else ink); only the boxes are read
// back, so the codes and frames may be painted over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "remix/png_indexed.h"

namespace remix {

inline constexpr int kGlyphCount = 136;  // codes 32 to 167
inline constexpr int kGlyphBytes = kGlyphCount * 100;
inline constexpr int kSheetWidth = 256, kSheetHeight = 180;

// glyphs: 13600 bytes, 100 a glyph in code order.
IndexedImage MakeGlyphSheet(const std::vector<std::uint8_t>& glyphs);
// Empty on success, else what is wrong with the sheet.
std::string ReadGlyphSheet(const IndexedImage& sheet, std::vector<std::uint8_t>& glyphs);

}  // namespace remix
