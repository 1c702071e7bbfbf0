// Drawing the overlay into 32-bit pixels: rectangles blended over what is there, outlines, and
// text in the VGA's own 8 x 16 console glyphs (9-pixel cells, as the text screen shows them),
// enlarged by whole multiples so that they stay crisp.
#pragma once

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

class BlackMargins;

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
  // The black around the picture, when the host leaves it to be cleared as it is drawn on.
  BlackMargins* margins = nullptr;

  void Fill(Rect rect, Rgba colour);
  // A frame of the given thickness just inside rect.
  void Outline(Rect rect, int thickness, Rgba colour);
  // Opaque cells of cell x cell pixels edge to edge from (x, y), columns of them a row: cell i
  // framed thickness wide in frames[i] with insides[i] within, as Outline and Fill draw them.
  void Cells(int x, int y, int cell, int columns, int count, int thickness, const Rgba* insides,
             const Rgba* frames);
  // Text at (x, y), each glyph pixel scale x scale; returns the x after the last cell.
  int Text(int x, int y, std::string_view text, int scale, Rgba colour);
  // What a part that writes pixels itself has drawn on (rect inside the canvas).
  void Touched(Rect rect);
  // Fades the colour's alpha by a factor of 0 to 256.
  static Rgba Faded(Rgba colour, int factor);
};

inline constexpr int kGlyphWidth = 9, kGlyphHeight = 16;
inline int TextWidth(std::string_view text, int scale) {
  return static_cast<int>(text.size()) * kGlyphWidth * scale;
}

}  // namespace player
