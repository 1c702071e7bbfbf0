// The crossfade's raw screen (placeholder).
#include "assets.h"
#include "formats.h"

Bytes MakeCrossScreen() {
  Bytes b(64000, 0);
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 319; ++x)
      b[320 * y + x] = static_cast<std::uint8_t>(11 + (x + y) % 245);
  return b;
}
