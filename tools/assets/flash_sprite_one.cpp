// The first flash sprite (placeholder).
#include "assets.h"
#include "formats.h"

Bytes MakeFlashSpriteOne() {
  std::vector<std::uint8_t> px(278 * 42);
  for (int i = 0; i < 278 * 42; ++i)
    px[i] = static_cast<std::uint8_t>(16 + (i % 278) % 16);
  return EncodeSprite(278, 42, px);
}
