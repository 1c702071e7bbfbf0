// Scenes 9 to 12, the static screen: grey noise on colours 1 to 14 that crackles as entries 1 to
// 15 turn every tick. In scenes 10 and 12 FlashSpriteOne comes onto the noise at the start of
// each 800-tick cycle, its entries 16 to 31 fade to bright colours while they turn and from tick
// 400 fade back to grey, after which the noise under it is put back. Scene 11 puts
// FlashSpriteTwo on the noise for good and hands over to scene 12 within the same tick.
//
// The scenes show CrossShown; MainPalette keeps the noise palette as the grey target of the fade
// back, and LogoPalette, no longer needed for the logo, holds the flash target.
#include "scenes/static_screen.h"

#include <cstdint>

#include "dataset/data_set.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"
#include "sprite/sprite.h"

namespace {

constexpr dataset::Placement kOne = dataset::kFlashOne;
constexpr dataset::Placement kTwo = dataset::kFlashTwo;

constexpr std::uint16_t kCycleTicks = 800;
constexpr std::uint16_t kFadeBackTick = 400;

void reveal_step() {
  RotateDown(MainPalette, 1, 15);
  RotateDown(MainPalette, 16, 31);
}

}  // namespace

void StaticSetup() {
  PaletteBlack(MainPalette);
  for (int i = 0; i < 16; ++i) {
    const auto grey = static_cast<std::uint8_t>(4 * i);
    SetEntry(MainPalette, static_cast<std::uint8_t>(i), grey, grey, grey);
    SetEntry(MainPalette, static_cast<std::uint8_t>(i + 16), grey, grey, grey);
  }
  SetEntry(MainPalette, 32, 63, 63, 63);
  SetEntry(MainPalette, 33, 63, 32, 32);
  SetEntry(MainPalette, 34, 63, 0, 0);
  for (int i = 0; i < 6; ++i)
    SetEntry(MainPalette, static_cast<std::uint8_t>(35 + i), static_cast<std::uint8_t>(50 - 10 * i),
             0, 0);

  LogoPalette = MainPalette;
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t* const colour = dataset::kFlashColours[i];
    SetEntry(LogoPalette, static_cast<std::uint8_t>(16 + i), colour[0], colour[1], colour[2]);
  }

  ClearScreen(0, VgaScreen);
  ClearScreen(0, VScreen1);
  // Column by column: the order of the draws from Random fixes the noise of every run. Rows 180
  // to 199 stay 0 for the message strip.
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 180; ++y) {
      PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
               static_cast<std::uint8_t>(Random(14) + 1), VScreen1);
    }
  }

  BoxReveal(reveal_step);

  FrameCounter = 0;
  CrossTarget = MainPalette;
  CrossShown = MainPalette;
  CrossActive = 0;
  FlashFlag = 1;
}

void StaticStep() {
  if (SceneNumber >= 10) {
    ++FrameCounter;
    if (FrameCounter == 1) {
      GrabSprite(kOne.x, kOne.y, kOne.width, kOne.height, SavedBackOne, VgaScreen);
      DrawSprite(kOne.x, kOne.y, FlashSpriteOne, VgaScreen);
      CrossTarget = LogoPalette;
      ReadPalette(CrossShown);
      CrossActive = 1;
      FlashFlag = 0;
    }
    if (FrameCounter == kFadeBackTick) {
      CrossTarget = MainPalette;
      ReadPalette(CrossShown);
      CrossActive = 1;
      FlashFlag = 1;
    }
    if (FrameCounter == kCycleTicks) FrameCounter = 0;
  }

  if (SceneNumber == 11) {
    GrabSprite(kTwo.x, kTwo.y, kTwo.width, kTwo.height, SavedBackTwo, VgaScreen);
    DrawSprite(kTwo.x, kTwo.y, FlashSpriteTwo, VgaScreen);
    SceneNumber = 12;
  }

  if (CrossActive != 0) {
    if (StepToward(CrossShown, CrossTarget, 16, 31)) {
      CrossActive = 0;
      // The grabbed noise holds no colour 0, so drawing it back restores every pixel.
      if (FlashFlag != 0) {
        DrawSprite(kOne.x, kOne.y, SavedBackOne, VgaScreen);
        FreeSprite(SavedBackOne);
      }
    }
    // Turning the target with the colours keeps each entry's goal beside it while it fades.
    RotateDown(CrossShown, 16, 31);
    RotateDown(CrossTarget, 16, 31);
  }

  RotateDown(CrossShown, 1, 15);
  ShowPalette(CrossShown);
}
