// Big bold letters for the flash sprites, drawn procedurally: each letter is a few cells of a
// five-row grid, its outer corners cut and its inner corners filled on the diagonal, leaning
// forward; and the dress that makes a shape read on crackling grey noise: turning colours
// 16 to 31 in diagonal stripes inside, a bevel, a solid outline and a drop shadow in the fixed
// colours 32 to 40.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace flash_letters {

struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> on;  // 1 inside the shape
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[y * width + x] != 0;
  }
};

// The word in letters of cell_w x cell_h cells, gap pixels apart, leaning one pixel right per
// lean rows upward. Letters known: A E L O P R T W (others leave a gap).
Mask Word(std::string_view text, int cell_w, int cell_h, int gap, int lean);

// How the turning colours run through the shape: the stripe index grows by one every
// stripe_px pixels along x + slope * y, so as the palette turns down the colours flow that way.
struct Stripes {
  int stripe_px;
  int slope;
};

// Pixels of a width x height sprite: the mask placed at (x0, y0) and dressed.
std::vector<std::uint8_t> Dress(const Mask& mask, int width, int height, int x0, int y0,
                                Stripes stripes);

}  // namespace flash_letters
