// The logo (placeholder: a bar).
#include "assets.h"
#include "formats.h"

Bytes MakeLogoSprite() {
  std::vector<std::uint8_t> px(249 * 29);
  for (int i = 0; i < 249 * 29; ++i)
    px[i] = static_cast<std::uint8_t>(1 + (i % 249) % 254);
  return EncodeSprite(249, 29, px);
}
