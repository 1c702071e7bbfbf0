// Picture one (placeholder: a ramp of bands).
#include "assets.h"
#include "formats.h"

Bytes MakePictureOne() {
  Palette6 p{};
  for (int i = 0; i < 256; ++i)
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
  std::vector<std::uint8_t> px(64000, 0);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x)
      px[320 * y + x] = static_cast<std::uint8_t>(y < 90 ? 1 + (x + y) % 120 : 128 + (x + y) % 126);
  return EncodePicture(px, p);
}
