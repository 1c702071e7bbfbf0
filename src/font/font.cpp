// The font buffer, its loader and the glyph and text routines. Every glyph pixel goes through
// PutPixel, clipped here to columns 0 to 317 and rows 0 to 197.
#include "font/font.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/runtime.h"

std::uint8_t* FontBuffer = nullptr;
std::uint16_t FontBufferSize = 0;

namespace {

constexpr int kFirstCode = 32;
constexpr int kLastCode = 167;
constexpr int kGlyphBytes = 100;
constexpr int kAdvance = 7;
constexpr std::size_t kMaxText = 255;

// Row r of the cell is drawn in colour base + step * r.
void draw_cell(std::int16_t x, std::int16_t y, std::uint8_t ch, PageHandle page, int base,
               int step) {
  if (x < -10 || y < -10 || x > 319 || y > 199) return;
  if (ch < kFirstCode || ch > kLastCode || FontBuffer == nullptr) return;
  const std::uint8_t* glyph = FontBuffer + (ch - kFirstCode) * kGlyphBytes;
  for (int r = 0; r < 10; ++r) {
    const int py = y + r;
    // Two short of the page on the right and at the bottom, as the demo has always clipped.
    if (py < 0 || py > 197) continue;
    for (int k = 0; k < 10; ++k) {
      const int px = x + k;
      if (px < 0 || px > 317 || glyph[r * 10 + k] == 0) continue;
      PutPixel(static_cast<std::int16_t>(px), static_cast<std::int16_t>(py),
               static_cast<std::uint8_t>(base + step * r), page);
    }
  }
}

// A text holds at most 255 characters.
std::string_view text_of(std::string_view text) {
  return text.substr(0, std::min(text.size(), kMaxText));
}

void write_cells(std::int16_t x, std::int16_t y, std::string_view text, PageHandle page, int base,
                 int step) {
  text = text_of(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    draw_cell(static_cast<std::int16_t>(x + kAdvance * static_cast<int>(i)), y,
              static_cast<std::uint8_t>(text[i]), page, base, step);
  }
}

}  // namespace

void LoadFont(std::string_view name) {
  FontBufferSize = kFontBytes;
  FontBuffer = runtime::GetMem(FontBufferSize, "LoadFont(" + std::string(name) + ")");
  // A file shorter than a full font leaves the glyphs it does not reach blank.
  std::memset(FontBuffer, 0, FontBufferSize);
  runtime::File file = runtime::OpenFile(name, "LoadFont");
  std::uint8_t head[2];
  runtime::ReadBytes(file, head, sizeof head);
  runtime::ReadBytes(file, head, sizeof head);
  const std::int64_t glyph_bytes = runtime::FileSize(file) - 4;
  runtime::ReadBytes(file, FontBuffer,
                     static_cast<std::size_t>(std::min<std::int64_t>(glyph_bytes, kFontBytes)));
  runtime::CloseFile(file);
}

void ResetFont() {
  FontBuffer = nullptr;
  FontBufferSize = 0;
}

void FreeFont() {
  runtime::FreeMem(FontBuffer, FontBufferSize);
  // Cleared so that a stray draw after the shutdown draws nothing instead of reading freed memory.
  FontBuffer = nullptr;
}

void DrawGlyph(std::int16_t x, std::int16_t y, std::uint8_t colour, std::uint8_t ch,
               PageHandle page) {
  draw_cell(x, y, ch, page, colour, 0);
}

void DrawGlyphShaded(std::int16_t x, std::int16_t y, std::uint8_t ch, PageHandle page) {
  draw_cell(x, y, ch, page, 1, 1);
}

void DrawGlyphShadedHigh(std::int16_t x, std::int16_t y, std::uint8_t ch, PageHandle page) {
  draw_cell(x, y, ch, page, 6, 1);
}

void WriteText(std::int16_t x, std::int16_t y, std::uint8_t colour, std::string_view text,
               PageHandle page) {
  write_cells(x, y, text, page, colour, 0);
}

void WriteTextShadedHigh(std::int16_t x, std::int16_t y, std::string_view text, PageHandle page) {
  write_cells(x, y, text, page, 6, 1);
}

void WriteCentered(std::uint8_t y, std::uint8_t colour, std::string_view text, PageHandle page) {
  const int n = static_cast<int>(text_of(text).size());
  WriteText(static_cast<std::int16_t>(160 - 7 * n / 2), y, colour, text, page);
}
