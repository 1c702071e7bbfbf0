// The program-wide state of the driver and the scenes, and the pseudo-random generator.
#include "scenes/program_state.h"

#include "scenes/lines.h"
#include "scenes/logo.h"
#include "scenes/rainbow.h"
#include "scenes/rotation.h"

// Scenes pass palettes, sprites and the scene number on through these variables, so a value
// outlives a scene change until other code replaces it. ResetSceneState also zeroes the seed, so
// the draws from Random repeat after it.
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
  // Stepping before the test lets a call with n = 0 still advance the sequence. From seed 0 the
  // first call returns 0; the second makes the seed 134775814, high half 2056, so Random(6) gives
  // 4.
  RandomSeed = RandomSeed * 134775813u + 1u;
  if (n == 0) return 0;
  return static_cast<std::uint16_t>((RandomSeed >> 16) % n);
}

void ResetSceneState() {
  MainPalette = {};
  SceneNumber = 0;
  FrameCounter = 0;
  FlashFlag = 0;
  CrossActive = 0;
  CrossShown = {};
  CrossTarget = {};
  LogoPalette = {};
  PictureTwoPalette = {};
  CrossPaletteA = {};
  CrossPaletteB = {};
  LogoSprite = nullptr;
  FlashSpriteOne = nullptr;
  FlashSpriteTwo = nullptr;
  SavedBackOne = nullptr;
  SavedBackTwo = nullptr;
  RandomSeed = 0;

  LineX1 = LineY1 = LineX2 = LineY2 = 0;
  LineStepX1 = LineStepY1 = LineStepX2 = LineStepY2 = 0;
  LineColor = 0;
  DiamondX = DiamondY = DiamondSize = 0;
  DiamondStepX = DiamondStepY = 0;
  DiamondColor = 0;
  LogoY = 0;
  RainbowTable = {};
  // PictureOneSetup leaves this count alone, so a stale value would start PictureOneStep partway
  // through its cycle.
  DirectionCounter = 0;
}
