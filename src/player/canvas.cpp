// Blending and glyphs for the overlay.
#include "player/canvas.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/vga.h"
#include "player/black_margins.h"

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

void Canvas::Touched(Rect rect) {
  if (margins != nullptr) margins->Touch(rect);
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
    // Black over the margin's black leaves it so: only the rest is drawn, and nothing more is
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

void Canvas::Cells(int x, int y, int cell, int columns, int count, int thickness,
                   const Rgba* insides, const Rgba* frames) {
  const int t = std::min(thickness, cell / 2);
  if (t <= 0 || columns <= 0 || count <= 0) return;
  const int x0 = std::max(x, 0), x1 = std::min(x + columns * cell, width);
  if (layer || x1 <= x0) {
    for (int i = 0; i < count; ++i) {
      const Rect at{x + i % columns * cell, y + i / columns * cell, cell, cell};
      Outline(at, t, frames[i]);
      Fill({at.x + t, at.y + t, cell - 2 * t, cell - 2 * t}, insides[i]);
    }
    return;
  }
  // A row of cells is two rows of pixels: the frames' edges across them, and through them (a
  // frame's side, the inside, the other side); each drawn into its pixel rows from one pattern.
  const auto pack = [&](Rgba colour) {
    std::uint8_t bytes[4] = {};
    bytes[r] = colour.r, bytes[g] = colour.g, bytes[b] = colour.b;
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
  };
  std::uint8_t alpha[4] = {};
  alpha[a] = 0xFF;
  std::uint32_t keep;
  std::memcpy(&keep, alpha, 4);
  std::vector<std::uint32_t> edge(static_cast<std::size_t>(columns * cell)), through(edge.size());
  for (int row = 0; row * columns < count; ++row) {
    const int top = y + row * cell;
    const int cells = std::min(columns, count - row * columns);
    const int right = std::min(x + cells * cell, width);
    for (int k = 0; k < cells; ++k) {
      const int i = row * columns + k;
      const std::uint32_t frame = pack(frames[i]), inside = pack(insides[i]);
      std::uint32_t* e = edge.data() + k * cell;
      std::uint32_t* m = through.data() + k * cell;
      std::fill(e, e + cell, frame);
      std::fill(m, m + t, frame);
      std::fill(m + t, m + cell - t, inside);
      std::fill(m + cell - t, m + cell, frame);
    }
    if (margins != nullptr && right > x0) {
      const int y0 = std::max(top, 0), y1 = std::min(top + cell, height);
      if (y1 > y0) margins->Touch({x0, y0, right - x0, y1 - y0});
    }
    for (int py = std::max(top, 0); py < std::min(top + cell, height); ++py) {
      const bool on_edge = py - top < t || py - top >= cell - t;
      const std::uint32_t* from = (on_edge ? edge.data() : through.data()) + (x0 - x);
      std::uint8_t* out = pixels + py * stride + 4 * x0;
      for (int px = 0; px < right - x0; ++px) {
        std::uint32_t p;
        std::memcpy(&p, out + 4 * px, 4);
        p = (p & keep) | from[px];
        std::memcpy(out + 4 * px, &p, 4);
      }
    }
  }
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
