// The second flash sprite (placeholder).
#include "assets.h"
#include "formats.h"

Bytes MakeFlashSpriteTwo() {
  std::vector<std::uint8_t> px(270 * 72);
  for (int i = 0; i < 270 * 72; ++i)
    px[i] = static_cast<std::uint8_t>(32 + (i / 270) % 9);
  return EncodeSprite(270, 72, px);
}
