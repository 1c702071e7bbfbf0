// Picture two (placeholder: rings).
#include "assets.h"
#include "formats.h"

Bytes MakePictureTwo() {
  Palette6 p{};
  for (int i = 0; i < 256; ++i)
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
  std::vector<std::uint8_t> px(64000, 0);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x)
      px[320 * y + x] =
          static_cast<std::uint8_t>(1 + ((x - 160) * (x - 160) + (y - 90) * (y - 90)) / 16 % 255);
  return EncodePicture(px, p);
}
