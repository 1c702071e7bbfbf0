// The crossfade's second look: a sunrise, from violet night through red and orange to the
// sun's white-gold.
#include "assets.h"
#include "cross_layout.h"

Bytes MakeCrossPaletteB() {
  static constexpr std::array<cross_layout::Ramp, cross_layout::kLevelsB> kDawn = {{
      {0, 0, 0},
      {5, 0, 9},
      {10, 1, 16},
      {17, 2, 22},
      {25, 3, 26},
      {33, 5, 27},
      {41, 7, 25},
      {48, 10, 20},
      {54, 14, 14},
      {59, 19, 9},
      {62, 26, 5},
      {63, 34, 3},
      {63, 42, 6},
      {63, 50, 14},
      {63, 57, 28},
      {63, 63, 48},
  }};
  return EncodePalette(cross_layout::LookPalette(kDawn, false));
}
