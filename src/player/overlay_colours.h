// The colours of everything the player draws over the picture, so that its parts match.
#pragma once

#include <cstdint>

#include "player/canvas.h"

namespace player::colours {

inline constexpr Rgba kPanel{0, 0, 0, 176};
inline constexpr Rgba kInk{236, 236, 236, 255};
inline constexpr Rgba kDim{168, 168, 180, 255};
inline constexpr Rgba kAccent{255, 204, 64, 255};
inline constexpr Rgba kTrack{90, 90, 100, 255};
inline constexpr Rgba kPlayed{200, 200, 210, 255};
inline constexpr Rgba kLoop{96, 176, 255, 255};
// The palette grid's lines, seen over a table of black as over one of bright colours.
inline constexpr Rgba kGrid{72, 72, 84, 255};
// The X-ray's: changed pixels tinted, turning ranges, stepping and set entries.
inline constexpr Rgba kTint{255, 0, 200, 120};
inline constexpr Rgba kTurn{64, 224, 255, 255};
inline constexpr Rgba kStep{255, 255, 255, 255};
inline constexpr Rgba kSet{255, 64, 64, 255};

// A 6-bit component of the colour table as shown, (c << 2) | (c >> 4).
inline constexpr std::uint8_t Shown(std::uint8_t c) {
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

}  // namespace player::colours
