// Drawing the overlay into 32-bit pixels: rectangles blended over what is there, outlines, and
// text in the VGA's own 8 x 16 console glyphs (9-pixel cells, as the text screen shows them),
// enlarged by whole multiples so that they stay crisp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace player {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool operator==(const Rect&) const = default;
};

// Where a canvas still holds the black its host cleared around the picture: the pixels outside
// the picture, less the tiles anything has been drawn on since. A black panel laid over such
// pixels leaves them as they are, so it is not drawn there.
class ClearedMargins {
 public:
  // Everything of a canvas of width x height outside picture black, nothing drawn yet.
  void Reset(int width, int height, Rect picture);
  // Something is drawn on rect (inside the canvas).
  void Touch(Rect rect);
  // The pieces of rect (inside the canvas) that may hold anything but the cleared black, each
  // handed to drawn as a Rect: the rest of rect is that black still.
  template <typename Drawn>
  void NotBlack(Rect rect, Drawn&& drawn) const {
    const int y1 = rect.y + rect.h, x1 = rect.x + rect.w;
    for (int y = rect.y; y < y1;) {
      const int band_end = std::min(y1, (y / kTile + 1) * kTile);
      const std::uint8_t* row = touched_.data() + static_cast<std::size_t>(y / kTile) * columns_;
      for (int c = rect.x / kTile, last = (x1 - 1) / kTile; c <= last;) {
        if (row[c] == 0) {
          ++c;
          continue;
        }
        const int from = c;
        while (c <= last && row[c] != 0)
          ++c;
        const int x0 = std::max(rect.x, from * kTile), x_end = std::min(x1, c * kTile);
        drawn(Rect{x0, y, x_end - x0, band_end - y});
      }
      y = band_end;
    }
  }

 private:
  static constexpr int kTile = 16;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint8_t> touched_;  // a byte a tile
};

// 32 bits a pixel, the byte offsets of the channels given: ARGB8888 in memory on a little-endian
// machine is blue 0, green 1, red 2, alpha 3; a browser's ImageData is red 0 ... alpha 3. Over an
// opaque picture the alpha byte is left alone; on a layer (a transparent texture put over the
// picture later) colour and alpha are composed together.
struct Canvas {
  std::uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t stride = 0;  // bytes a row
  int r = 2, g = 1, b = 0, a = 3;
  bool layer = false;
  // Where the host says the canvas holds black still; null: not known.
  ClearedMargins* margins = nullptr;

  void Fill(Rect rect, Rgba colour);
  // A frame of the given thickness just inside rect.
  void Outline(Rect rect, int thickness, Rgba colour);
  // Text at (x, y), each glyph pixel scale x scale; returns the x after the last cell.
  int Text(int x, int y, std::string_view text, int scale, Rgba colour);
  // What a part that writes pixels itself has drawn on (rect inside the canvas).
  void Touched(Rect rect) {
    if (margins != nullptr) margins->Touch(rect);
  }
  // Fades the colour's alpha by a factor of 0 to 256.
  static Rgba Faded(Rgba colour, int factor);
};

inline constexpr int kGlyphWidth = 9, kGlyphHeight = 16;
inline int TextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * kGlyphWidth * scale;
}

}  // namespace player
