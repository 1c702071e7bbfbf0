// A frame's colour table as a GIMP palette (.gpl): a header, then one line an entry, its colours
// as shown ((c << 2) | (c >> 4)) and its number.
#pragma once

#include <cstdint>
#include <string>

namespace player {

// "quentaribol-frame-009000.gpl", beside the screenshot's .png.
std::string PaletteFileName(std::uint64_t frame);
std::string GimpPalette(const std::uint8_t* dac, std::uint64_t frame);

}  // namespace player
