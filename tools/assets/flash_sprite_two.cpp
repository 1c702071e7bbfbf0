// The second flash sprite: "POWER" in bigger leaning letters, 270 x 72, the size of the
// rectangle the static scene saves under it; it comes to stay under the first.
#include "assets.h"
#include "flash_letters.h"
#include "formats.h"

Bytes MakeFlashSpriteTwo() {
  constexpr int kWidth = 270, kHeight = 72;
  const flash_letters::Mask word = flash_letters::Word("POWER", 10, 12, 8, 4);
  // Centred on the screen (the sprite stands at x = 15), like the word above it.
  const int x0 = 160 - 15 - (word.width + 3) / 2, y0 = (kHeight - word.height - 3) / 2;
  return EncodeSprite(kWidth, kHeight, flash_letters::Dress(word, kWidth, kHeight, x0, y0, {4, 1}));
}
