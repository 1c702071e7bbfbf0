// The font: to be written.
#include "font/font.h"

// Placeholder definitions until this file is written.
std::uint8_t* FontBuffer = nullptr;
std::uint16_t FontBufferSize = 0;
void LoadFont(std::string_view) {}
void FreeFont() {}
void DrawGlyph(std::int16_t, std::int16_t, std::uint8_t, std::uint8_t, PageHandle) {}
void DrawGlyphShaded(std::int16_t, std::int16_t, std::uint8_t, PageHandle) {}
void DrawGlyphShadedHigh(std::int16_t, std::int16_t, std::uint8_t, PageHandle) {}
void WriteText(std::int16_t, std::int16_t, std::uint8_t, std::string_view, PageHandle) {}
void WriteTextShadedHigh(std::int16_t, std::int16_t, std::string_view, PageHandle) {}
void WriteCentered(std::uint8_t, std::uint8_t, std::string_view, PageHandle) {}
