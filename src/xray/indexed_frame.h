// A frame of any indexed animation, as the readers of other files give it: width x height colour
// indices and the 256-entry table they are shown through, with 8-bit components (as ffmpeg and a
// GIF hold them), and when the frame is shown and for how long.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace xray {

inline constexpr int kIndexedEntries = 256;

struct IndexedFrame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> indices;                      // width * height, rows top to bottom
  std::array<std::uint8_t, 3 * kIndexedEntries> table{};  // red, green, blue an entry, 8 bits
  double time_s = 0;                                      // from the first frame's start
  double duration_s = 0;                                  // 0 where the file does not say
  // Pixels that this frame's indices through its table show in another colour than a viewer
  // shows (a GIF frame that covers part of the picture, over pixels drawn through another table).
  std::uint32_t unlike_viewer = 0;
};

// Whether every component is a 6-bit value widened as (c << 2) | (c >> 4), as a VGA capture
// holds it: such a table is read in 6 bits, so that its steps are one level.
bool IsWidenedSixBit(const std::array<std::uint8_t, 3 * kIndexedEntries>& table);

}  // namespace xray
