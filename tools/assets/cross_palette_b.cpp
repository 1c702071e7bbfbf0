// The crossfade's second look (placeholder).
#include "assets.h"
#include "formats.h"

Bytes MakeCrossPaletteB() {
  Palette6 p{};
  for (int i = 0; i < 256; ++i)
    p[3 * i] = static_cast<std::uint8_t>(63 - i / 4);
  return EncodePalette(p);
}
