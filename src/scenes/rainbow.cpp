// Scene 7: a precomputed table of 256 rainbow colours (eight ramps of 32) fed one a tick into
// entry 120 of MainPalette while entries 2 to 120 move down a place, so the colours stream
// through picture one's first band; the second band, entries 128 to 253, keeps turning.
#include "scenes/rainbow.h"

#include <cstring>

#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"

Palette RainbowTable{};

namespace {

// Table entries 247 to 255, the darkest reds, are never fed: after 246 the stream restarts at
// black.
constexpr std::uint16_t kRainbowFed = 247;

}  // namespace

void SetRainbowEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  RainbowTable[3 * index] = red;
  RainbowTable[3 * index + 1] = green;
  RainbowTable[3 * index + 2] = blue;
}

void RainbowSetup() {
  const auto entry = [](int base, int i, int r, int g, int b) {
    SetRainbowEntry(static_cast<std::uint8_t>(base + i), static_cast<std::uint8_t>(r),
                    static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
  };
  for (int i = 0; i < 32; ++i)
    entry(0, i, 0, 0, 2 * i);
  for (int i = 0; i < 32; ++i)
    entry(32, i, 0, 2 * i, 63);
  for (int i = 0; i < 32; ++i)
    entry(64, i, 0, 63, 63 - 2 * i);
  // Red rises by 1 here, not 2, so yellow-green jumps to yellow at entry 128.
  for (int i = 0; i < 32; ++i)
    entry(96, i, i, 63, 0);
  for (int i = 0; i < 32; ++i)
    entry(128, i, 63, 63, 2 * i);
  for (int i = 0; i < 32; ++i)
    entry(160, i, 63, 63 - 2 * i, 63);
  for (int i = 0; i < 32; ++i)
    entry(192, i, 63, 0, 63 - 2 * i);
  for (int i = 0; i < 32; ++i)
    entry(224, i, 63 - 2 * i, 0, 0);
  FrameCounter = 0;
  ReadPalette(MainPalette);
}

void RainbowStep() {
  std::memmove(&MainPalette[3 * 1], &MainPalette[3 * 2], 3 * 119);
  std::memcpy(&MainPalette[3 * 120], &RainbowTable[3 * FrameCounter], 3);
  ++FrameCounter;
  RotateDown(MainPalette, 128, 253);
  if (FrameCounter == kRainbowFed) FrameCounter = 0;
  WaitRetrace();
  ShowPalette(MainPalette);
}
