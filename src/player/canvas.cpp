// Blending and glyphs for the overlay.
#include "player/canvas.h"

#include <algorithm>
#include <cstring>

#include "gfx/vga.h"

namespace player {
namespace {

// A layer's pixel: colour and alpha composed over what the layer holds.
inline void blend_layer(std::uint8_t* p, const Canvas& c, Rgba s) {
  const int a = s.a;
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

// n / 255 for n from 0 to 65025, in each 16-bit lane of a word.
inline std::uint32_t by_255(std::uint32_t n) {
  return ((n + 0x00010001u + ((n >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// For two 8-bit channels, one in each 16-bit lane: s - d where s >= d, else 0.
inline std::uint32_t above(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t diff = (s | 0x01000100u) - d;  // bit 8 of a lane: s >= d
  return diff & (((diff >> 8) & 0x00010001u) * 0xFFu);
}

// Two channels a lane each, d + (s - d) * a / 255 with the quotient taken toward zero: the
// difference split by its sign, so that both halves stay in unsigned 16-bit lanes.
inline std::uint32_t over(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  return d + by_255(above(s, d) * a) - by_255(above(d, s) * a);
}

// A row of n pixels of an opaque picture with s over them by a / 255, alpha bytes left alone:
// colour holds the colour's bytes where the pixel has them, keep the alpha byte's mask.
void blend_row(std::uint8_t* __restrict row, int n, std::uint32_t colour, std::uint32_t keep,
               std::uint32_t a) {
  const std::uint32_t s_even = colour & 0x00FF00FFu, s_odd = (colour >> 8) & 0x00FF00FFu;
  const std::uint32_t lanes = ~keep;
  for (int x = 0; x < n; ++x) {
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    const std::uint32_t even = over(s_even, p & 0x00FF00FFu, a);
    const std::uint32_t odd = over(s_odd, (p >> 8) & 0x00FF00FFu, a);
    p = ((even | odd << 8) & lanes) | (p & keep);
    std::memcpy(row + 4 * x, &p, 4);
  }
}

// An opaque colour: the colour's bytes stored, alpha bytes left alone.
void store_row(std::uint8_t* __restrict row, int n, std::uint32_t colour, std::uint32_t keep) {
  for (int x = 0; x < n; ++x) {
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    p = (p & keep) | colour;
    std::memcpy(row + 4 * x, &p, 4);
  }
}

}  // namespace

Rgba Canvas::Faded(Rgba colour, int factor) {
  colour.a = static_cast<std::uint8_t>(colour.a * std::clamp(factor, 0, 256) / 256);
  return colour;
}

void Canvas::Fill(Rect rect, Rgba colour) {
  if (colour.a == 0) return;
  const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.w, width), y1 = std::min(rect.y + rect.h, height);
  if (x1 <= x0 || y1 <= y0) return;
  if (layer) {
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* p = pixels + y * stride;
      for (int x = x0; x < x1; ++x)
        blend_layer(p + 4 * x, *this, colour);
    }
    return;
  }
  // The pixel as a word in memory's byte order.
  std::uint8_t bytes[4] = {};
  bytes[r] = colour.r, bytes[g] = colour.g, bytes[b] = colour.b;
  std::uint8_t alpha[4] = {};
  alpha[a] = 0xFF;
  std::uint32_t packed, keep;
  std::memcpy(&packed, bytes, 4);
  std::memcpy(&keep, alpha, 4);
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* row = pixels + y * stride + 4 * x0;
    if (colour.a == 255) {
      store_row(row, x1 - x0, packed, keep);
    } else {
      blend_row(row, x1 - x0, packed, keep, colour.a);
    }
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
    // Each run of set bits in a glyph's row is one span.
    for (int row = 0; row < kGlyphHeight; ++row) {
      const unsigned bits = glyph[row];
      for (int col = 0; col < 8;) {
        if ((bits & (0x80u >> col)) == 0) {
          ++col;
          continue;
        }
        int end = col + 1;
        while (end < 8 && (bits & (0x80u >> end)) != 0)
          ++end;
        Fill({x + col * scale, y + row * scale, (end - col) * scale, scale}, colour);
        col = end;
      }
    }
    x += kGlyphWidth * scale;
  }
  return x;
}

}  // namespace player
