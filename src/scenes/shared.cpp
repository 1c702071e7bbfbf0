// The shared state and the pseudo-random generator.
#include "scenes/shared.h"

// Holds palettes, sprite pointers and counters that start at zero or null, and steps one seed for
// every draw from Random.
Palette MainPalette{};
std::uint8_t SceneNumber = 0;
std::uint16_t FrameCounter = 0;
std::uint8_t FlashFlag = 0;
std::uint8_t CrossActive = 0;
Palette CrossShown{};
Palette CrossTarget{};
Palette LogoPalette{};
Palette PictureTwoPalette{};
Palette CrossPaletteA{};
Palette CrossPaletteB{};
Sprite LogoSprite = nullptr;
Sprite FlashSpriteOne = nullptr;
Sprite FlashSpriteTwo = nullptr;
Sprite SavedBackOne = nullptr;
Sprite SavedBackTwo = nullptr;
std::uint32_t RandomSeed = 0;

std::uint16_t Random(std::uint16_t n) {
  // Unsigned arithmetic wraps modulo 2^32; a second draw from seed 0 has high half 2056, so
  // Random(14) gives 12.
  RandomSeed = RandomSeed * 134775813u + 1u;
  if (n == 0) return 0;
  return static_cast<std::uint16_t>((RandomSeed >> 16) % n);
}
