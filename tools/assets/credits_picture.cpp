// The credits picture (placeholder).
#include "assets.h"
#include "formats.h"

Bytes MakeCreditsPicture() {
  Palette6 p{};
  for (int i = 0; i < 256; ++i)
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
  std::vector<std::uint8_t> px(64000, 20);
  return EncodePicture(px, p);
}
