// The demo's one bitmap font: 136 glyphs of 10 x 10 bytes for the codes 32 to 167, read once
// from its file, and the routines that draw characters and one-line texts with it. Glyph pixels
// are clipped to columns 0 to 317 and rows 0 to 197; texts advance 7 pixels a character. A code
// outside 32 to 167 has no glyph and draws nothing, as does any code while no font is loaded.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/pages.h"

inline constexpr int kFontBytes = 13600;

// The font buffer (on the heap) and the size it was taken with.
extern std::uint8_t* FontBuffer;
extern std::uint16_t FontBufferSize;

// No font loaded (the block is the run time's to release).
void ResetFont();

void LoadFont(std::string_view name);
void FreeFont();
void DrawGlyph(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t ch,
               PageHandle page);
// Row r of the cell in colour r + 1.
void DrawGlyphShaded(std::int16_t x, std::int16_t y, std::uint8_t ch, PageHandle page);
// Row r of the cell in colour r + 6.
void DrawGlyphShadedHigh(std::int16_t x, std::int16_t y, std::uint8_t ch, PageHandle page);
void WriteText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::string_view text,
               PageHandle page);
void WriteTextShadedHigh(std::int16_t x, std::int16_t y, std::string_view text, PageHandle page);
// Centred on column 160: the first cell starts at 160 - floor(7 n / 2).
void WriteCentered(std::uint8_t y, std::uint8_t colour, std::string_view text, PageHandle page);
