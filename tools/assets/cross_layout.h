// How the crossfade screen's colour indices carry two pictures at once: index 11 + 16a + b holds
// level a (0..14) of the first look and level b (0..15) of the second. The first palette colours
// an index by its a, the second by its b, so the one screen shows either picture and every
// stage of the melt between them. Indices 1 to 10 are the turning fire ramp of the frame.
#pragma once

#include <array>
#include <cstdint>

#include "formats.h"

namespace cross_layout {

inline constexpr int kFirst = 11;
inline constexpr int kLevelsA = 15;
inline constexpr int kLevelsB = 16;

inline constexpr int Index(int a, int b) {
  return kFirst + kLevelsB * a + b;
}

// The fire ramp the scene puts into entries 0 to 10; written into both palettes too, so that a
// preview of either shows the frame as the scene does.
inline constexpr std::array<std::array<std::uint8_t, 3>, 11> kFireRamp = {{{0, 0, 0},
                                                                           {10, 0, 0},
                                                                           {20, 0, 0},
                                                                           {30, 0, 0},
                                                                           {40, 0, 0},
                                                                           {50, 0, 0},
                                                                           {60, 0, 0},
                                                                           {63, 10, 0},
                                                                           {63, 25, 0},
                                                                           {63, 40, 0},
                                                                           {63, 63, 0}}};

using Ramp = std::array<std::uint8_t, 3>;

// One look: every index of the layout coloured by its level of that look (first: a, else b).
template <std::size_t N>
Palette6 LookPalette(const std::array<Ramp, N>& ramp, bool first) {
  Palette6 p{};
  for (int i = 0; i <= 10; ++i)
    for (int c = 0; c < 3; ++c)
      p[3 * i + c] = kFireRamp[i][c];
  for (int a = 0; a < kLevelsA; ++a) {
    for (int b = 0; b < kLevelsB; ++b) {
      const Ramp& colour = ramp[first ? a : b];
      for (int c = 0; c < 3; ++c)
        p[3 * Index(a, b) + c] = colour[c];
    }
  }
  return p;
}

}  // namespace cross_layout
