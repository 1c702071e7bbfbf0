// The crossfade's first look: a moonlit lake, cold blues rising to the moon's cream.
#include "assets.h"
#include "cross_layout.h"

Bytes MakeCrossPaletteA() {
  static constexpr std::array<cross_layout::Ramp, cross_layout::kLevelsA> kNight = {{
      {0, 0, 0},
      {1, 2, 6},
      {2, 4, 11},
      {4, 7, 16},
      {6, 10, 21},
      {9, 13, 26},
      {12, 17, 31},
      {16, 22, 36},
      {21, 27, 41},
      {27, 33, 45},
      {33, 39, 49},
      {40, 45, 52},
      {47, 51, 55},
      {55, 57, 57},
      {63, 62, 56},
  }};
  return EncodePalette(cross_layout::LookPalette(kNight, true));
}
