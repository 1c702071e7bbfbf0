// The .gpl text.
#include "player/palette_file.h"

#include <cinttypes>
#include <cstdio>

namespace player {

std::string PaletteFileName(std::uint64_t frame) {
  char name[48];
  std::snprintf(name, sizeof name, "quentaribol-frame-%06" PRIu64 ".gpl", frame);
  return name;
}

std::string GimpPalette(const std::uint8_t* dac, std::uint64_t frame) {
  char line[64];
  std::snprintf(line, sizeof line, "Name: QUENTARIBOL frame %" PRIu64 "\n", frame);
  std::string text = std::string("GIMP Palette\n") + line + "Columns: 16\n#\n";
  for (int i = 0; i < 256; ++i) {
    const auto shown = [&](int c) { return (dac[3 * i + c] << 2) | (dac[3 * i + c] >> 4); };
    std::snprintf(line, sizeof line, "%3d %3d %3d\tentry %d\n", shown(0), shown(1), shown(2), i);
    text += line;
  }
  return text;
}

}  // namespace player
