// 6-bit and 8-bit colour components.
#include "remix/colours.h"

#include <cstdlib>

namespace remix {

std::uint8_t To8(std::uint8_t c) {
  c &= 63;
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

std::vector<Rgb> To8(const Palette6& palette) {
  std::vector<Rgb> out(256);
  for (int i = 0; i < 256; ++i)
    out[i] = Rgb{To8(palette[3 * i]), To8(palette[3 * i + 1]), To8(palette[3 * i + 2])};
  return out;
}

namespace {

// The 6-bit component whose 8-bit view is nearest to v.
std::uint8_t nearest6(std::uint8_t v) {
  int best = 0;
  for (int c = 1; c < 64; ++c) {
    if (std::abs(To8(static_cast<std::uint8_t>(c)) - v) <
        std::abs(To8(static_cast<std::uint8_t>(best)) - v))
      best = c;
  }
  return static_cast<std::uint8_t>(best);
}

}  // namespace

SixBit ToSixBit(const std::vector<Rgb>& palette) {
  SixBit six;
  for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
    const std::uint8_t in[3] = {palette[i].r, palette[i].g, palette[i].b};
    bool inexact = false;
    for (int k = 0; k < 3; ++k) {
      const std::uint8_t c = nearest6(in[k]);
      const int delta = std::abs(To8(c) - in[k]);
      inexact |= delta != 0;
      if (delta > six.max_delta) six.max_delta = delta;
      six.palette[3 * i + k] = c;
    }
    six.inexact_entries += inexact ? 1 : 0;
  }
  return six;
}

std::string InexactMessage(const SixBit& six) {
  return std::to_string(six.inexact_entries) +
         " palette entries are not 6-bit colours (a component is off by up to " +
         std::to_string(six.max_delta) +
         " of 255 from the nearest): the demo's colours are 0 to 63 a component, shown as "
         "(c << 2) | (c >> 4); import with --round to round them";
}

}  // namespace remix
