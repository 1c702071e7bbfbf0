// Blending and glyphs for the overlay.
#include "player/canvas.h"

#include <algorithm>

#include "gfx/vga.h"

namespace player {
namespace {

inline void blend(std::uint8_t* p, const Canvas& c, Rgba s) {
  const int a = s.a;
  if (a == 0) return;
  if (!c.layer) {
    p[c.r] = static_cast<std::uint8_t>(p[c.r] + (s.r - p[c.r]) * a / 255);
    p[c.g] = static_cast<std::uint8_t>(p[c.g] + (s.g - p[c.g]) * a / 255);
    p[c.b] = static_cast<std::uint8_t>(p[c.b] + (s.b - p[c.b]) * a / 255);
    return;
  }
  const int da = p[c.a] * (255 - a) / 255;
  const int out = a + da;
  const auto mix = [&](int src, int dst) {
    return static_cast<std::uint8_t>((src * a + dst * da) / out);
  };
  p[c.r] = mix(s.r, p[c.r]);
  p[c.g] = mix(s.g, p[c.g]);
  p[c.b] = mix(s.b, p[c.b]);
  p[c.a] = static_cast<std::uint8_t>(out);
}

}  // namespace

Rgba Canvas::Faded(Rgba colour, int factor) {
  colour.a = static_cast<std::uint8_t>(colour.a * std::clamp(factor, 0, 256) / 256);
  return colour;
}

void Canvas::Fill(Rect rect, Rgba colour) {
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.w, width), y1 = std::min(rect.y + rect.h, height);
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = pixels + y * stride;
    for (int x = x0; x < x1; ++x)
      blend(row + 4 * x, *this, colour);
  }
}

void Canvas::Outline(Rect rect, int thickness, Rgba colour) {
  const int t = std::min({thickness, rect.w / 2, rect.h / 2});
  if (t <= 0) return;
  Fill({rect.x, rect.y, rect.w, t}, colour);
  Fill({rect.x, rect.y + rect.h - t, rect.w, t}, colour);
  Fill({rect.x, rect.y + t, t, rect.h - 2 * t}, colour);
  Fill({rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, colour);
}

int Canvas::Text(int x, int y, std::string_view text, int scale, Rgba colour) {
  for (const char ch : text) {
    const std::uint8_t* glyph = vga::TextGlyph(static_cast<std::uint8_t>(ch));
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < 8; ++col) {
        if ((glyph[row] & (0x80 >> col)) != 0) {
          Fill({x + col * scale, y + row * scale, scale, scale}, colour);
        }
      }
    }
    x += kGlyphWidth * scale;
  }
  return x;
}

}  // namespace player
