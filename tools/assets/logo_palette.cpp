// The logo's palette (placeholder: grey ramp).
#include "assets.h"
#include "formats.h"

Bytes MakeLogoPalette() {
  Palette6 p{};
  for (int i = 0; i < 256; ++i)
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
  p[0] = p[1] = p[2] = 0;
  return EncodePalette(p);
}
