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

// Four pixels at once, in the compiler's vectors where the machine has them (else a word at a
// time); a word of four bytes is one pixel.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));

// Each 16-bit lane times a, which is at most 255, for lanes of at most 255.
inline std::uint32_t times(std::uint32_t n, std::uint32_t a) {
  return n * a;
}
inline Pixels4 times(Pixels4 n, std::uint32_t a) {
  return reinterpret_cast<Pixels4>(reinterpret_cast<Lanes16>(n) * static_cast<std::uint16_t>(a));
}

// Two channels of a colour over d, a 16-bit lane each: (d * (255 - a) + s * a) / 255 rounded to
// the nearest, with sa holding s * a + 128 (at most 65153, so that no lane carries into the
// next); n + n / 256 then divides by 255 exactly where n is at most 65153.
template <typename V>
inline V over(V d, std::uint32_t sa, std::uint32_t rest) {
  const V n = times(d, rest) + sa;
  return ((n + ((n >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// The colour over pixels of an opaque picture, in memory's byte order, premultiplied: even and
// odd hold s * a + 128 for the channels in bytes 0 and 2 and in bytes 1 and 3; keep is the
// alpha byte's mask, left alone.
struct Over {
  std::uint32_t even, odd, rest, keep;
};

template <typename V>
inline V blend(V p, const Over& o) {
  const V even = over<V>(p & 0x00FF00FFu, o.even, o.rest);
  const V odd = over<V>((p >> 8) & 0x00FF00FFu, o.odd, o.rest);
  return ((even | odd << 8) & ~o.keep) | (p & o.keep);
}

void blend_row(std::uint8_t* row, int n, const Over& o) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Pixels4 p;
    std::memcpy(&p, row + 4 * x, sizeof p);
    p = blend(p, o);
    std::memcpy(row + 4 * x, &p, sizeof p);
  }
  for (; x < n; ++x) {
    std::uint32_t p;
    std::memcpy(&p, row + 4 * x, 4);
    p = blend(p, o);
    std::memcpy(row + 4 * x, &p, 4);
  }
}

// A black colour over a row: black pixels stay as they are (nothing of a colour to mix in, and
// none to take away), so only the groups of four that hold any colour are blended.
void blend_black_row(std::uint8_t* row, int n, const Over& o) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    Pixels4 p;
    std::memcpy(&p, row + 4 * x, sizeof p);
    const Pixels4 colour = p & ~o.keep;
    std::uint64_t halves[2];
    std::memcpy(halves, &colour, sizeof halves);
    if ((halves[0] | halves[1]) == 0) continue;
    p = blend(p, o);
    std::memcpy(row + 4 * x, &p, sizeof p);
  }
  if (x < n) blend_row(row + 4 * x, n - x, o);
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

// A colour made ready for a canvas once, then drawn a span of a row at a time.
class Ink {
 public:
  Ink(const Canvas& canvas, Rgba colour) : canvas_(canvas), colour_(colour) {
    // The pixel as a word in memory's byte order.
    std::uint8_t bytes[4] = {};
    bytes[canvas.r] = colour.r, bytes[canvas.g] = colour.g, bytes[canvas.b] = colour.b;
    std::uint8_t alpha[4] = {};
    alpha[canvas.a] = 0xFF;
    std::uint32_t packed, keep;
    std::memcpy(&packed, bytes, 4);
    std::memcpy(&keep, alpha, 4);
    const std::uint32_t opacity = colour.a;
    packed_ = packed;
    over_ = {(packed & 0x00FF00FFu) * opacity + 0x00800080u,
             (packed >> 8 & 0x00FF00FFu) * opacity + 0x00800080u, 255 - opacity, keep};
  }

  // Pixels x0 to x1 - 1 of a row, x0 < x1, both inside the canvas.
  void span(std::uint8_t* row, int x0, int x1) const {
    if (canvas_.layer) {
      for (int x = x0; x < x1; ++x)
        blend_layer(row + 4 * x, canvas_, colour_);
    } else if (colour_.a == 255) {
      store_row(row + 4 * x0, x1 - x0, packed_, over_.keep);
    } else if (packed_ == 0) {
      blend_black_row(row + 4 * x0, x1 - x0, over_);
    } else {
      blend_row(row + 4 * x0, x1 - x0, over_);
    }
  }

 private:
  const Canvas& canvas_;
  Rgba colour_;
  std::uint32_t packed_ = 0;
  Over over_{};
};

}  // namespace

void ClearedMargins::Reset(int width, int height, Rect picture) {
  columns_ = (std::max(width, 0) + kTile - 1) / kTile;
  rows_ = (std::max(height, 0) + kTile - 1) / kTile;
  touched_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
  // The picture is not black.
  Touch({std::max(picture.x, 0), std::max(picture.y, 0),
         std::min(picture.x + picture.w, width) - std::max(picture.x, 0),
         std::min(picture.y + picture.h, height) - std::max(picture.y, 0)});
}

void ClearedMargins::Touch(Rect rect) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const int c0 = std::max(rect.x, 0) / kTile;
  const int c1 = std::min((rect.x + rect.w - 1) / kTile, columns_ - 1);
  const int r1 = std::min((rect.y + rect.h - 1) / kTile, rows_ - 1);
  for (int r = std::max(rect.y, 0) / kTile; r <= r1 && c0 <= c1; ++r)
    std::memset(touched_.data() + static_cast<std::size_t>(r) * columns_ + c0, 1,
                static_cast<std::size_t>(c1 - c0 + 1));
}

Rgba Canvas::Faded(Rgba colour, int factor) {
  colour.a = static_cast<std::uint8_t>(colour.a * std::clamp(factor, 0, 256) / 256);
  return colour;
}

void Canvas::Fill(Rect rect, Rgba colour) {
  if (colour.a == 0) return;
  const Ink ink(*this, colour);
  const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, width);
  const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, height);
  if (x1 <= x0 || y1 <= y0) return;
  const Rect inside{x0, y0, x1 - x0, y1 - y0};
  const auto draw = [&](Rect part) {
    for (int y = part.y; y < part.y + part.h; ++y)
      ink.span(pixels + y * stride, part.x, part.x + part.w);
  };
  if (margins == nullptr) return draw(inside);
  if (!layer && (colour.r | colour.g | colour.b) == 0) {
    // Black over the cleared black leaves it so: only the rest is drawn, and nothing more is
    // touched by it.
    margins->NotBlack(inside, draw);
    return;
  }
  margins->Touch(inside);
  draw(inside);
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
  if (colour.a == 0) return x + TextWidth(text, scale);
  const Ink ink(*this, colour);
  if (margins != nullptr) {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + TextWidth(text, scale), width);
    const int y1 = std::min(y + kGlyphHeight * scale, height);
    if (x1 > x0 && y1 > y0) margins->Touch({x0, y0, x1 - x0, y1 - y0});
  }
  for (const char ch : text) {
    const std::uint8_t* glyph = vga::TextGlyph(static_cast<std::uint8_t>(ch));
    // Each run of set bits in a glyph's row is one span, drawn on scale rows.
    for (int row = 0; row < kGlyphHeight; ++row) {
      const unsigned bits = glyph[row];
      const int top = std::max(y + row * scale, 0),
                bottom = std::min(y + (row + 1) * scale, height);
      for (int col = 0; col < 8 && bits != 0 && top < bottom;) {
        if ((bits & (0x80u >> col)) == 0) {
          ++col;
          continue;
        }
        int end = col + 1;
        while (end < 8 && (bits & (0x80u >> end)) != 0)
          ++end;
        const int x0 = std::max(x + col * scale, 0), x1 = std::min(x + end * scale, width);
        for (int at = top; at < bottom && x0 < x1; ++at)
          ink.span(pixels + at * stride, x0, x1);
        col = end;
      }
    }
    x += kGlyphWidth * scale;
  }
  return x;
}

}  // namespace player
