// The first flash sprite: "PALETTE" in big leaning letters, 278 x 42, the size of the rectangle
// the static scene saves under it.
#include "assets.h"
#include "flash_letters.h"
#include "formats.h"

Bytes MakeFlashSpriteOne() {
  constexpr int kWidth = 278, kHeight = 42;
  const flash_letters::Mask word = flash_letters::Word("PALETTE", 7, 7, 5, 4);
  // Centred on the screen (the sprite stands at x = 24), with room for the outline (2) and the
  // shadow (3) below.
  const int x0 = 160 - 24 - (word.width + 3) / 2, y0 = 2;
  return EncodeSprite(kWidth, kHeight, flash_letters::Dress(word, kWidth, kHeight, x0, y0, {3, 1}));
}
