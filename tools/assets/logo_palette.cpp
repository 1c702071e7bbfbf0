// The logo's palette, mirran.006. Entries 1 to 254 are one seamless loop of bright colours —
// fire, gold, white heat, aqua, azure, violet, rose and back to fire — so that turning them reads
// as colour flowing through the logo, the fan of lines and the diamond trail, and so that any ten
// neighbouring entries (the scroller's text rows in those scenes) are light enough on black.
// Entry 0 is black, the screen behind the logo. Entry 255, which those scenes never turn, is the
// logo's shadow.
#include <array>
#include <cmath>

#include "assets.h"
#include "formats.h"
#include "logo_colours.h"

namespace {

struct Colour {
  double r, g, b;
};

constexpr std::array<Colour, 9> kKeys = {{
    {63, 12, 4},   // scarlet
    {63, 36, 0},   // orange
    {63, 58, 10},  // gold
    {58, 63, 46},  // white heat
    {14, 63, 52},  // aqua
    {4, 42, 63},   // azure
    {28, 26, 63},  // periwinkle
    {50, 14, 63},  // violet
    {63, 10, 40},  // rose
}};
constexpr Colour kShadow = {12, 10, 22};

double catmull_rom(double p0, double p1, double p2, double p3, double t) {
  return 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

std::uint8_t level(double v) {
  return static_cast<std::uint8_t>(std::lround(std::fmin(63.0, std::fmax(0.0, v))));
}

}  // namespace

Bytes MakeLogoPalette() {
  // A closed spline through the keys, walked at even speed: each key-to-key span gets entries in
  // proportion to how far its colour travels, so no stretch of the loop jumps or lingers.
  constexpr int n = static_cast<int>(kKeys.size());
  std::array<double, n> travel{};
  double total = 0;
  for (int i = 0; i < n; ++i) {
    const Colour& a = kKeys[i];
    const Colour& b = kKeys[(i + 1) % n];
    travel[i] = std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                          (a.b - b.b) * (a.b - b.b));
    total += travel[i];
  }
  Palette6 p{};
  int span = 0;
  double span_start = 0;
  for (int e = 0; e < kLogoRampLength; ++e) {
    const double at = total * e / kLogoRampLength;
    while (at >= span_start + travel[span])
      span_start += travel[span++];
    const double t = (at - span_start) / travel[span];
    const Colour& c0 = kKeys[(span + n - 1) % n];
    const Colour& c1 = kKeys[span];
    const Colour& c2 = kKeys[(span + 1) % n];
    const Colour& c3 = kKeys[(span + 2) % n];
    std::uint8_t* entry = &p[3 * (kLogoRampFirst + e)];
    entry[0] = level(catmull_rom(c0.r, c1.r, c2.r, c3.r, t));
    entry[1] = level(catmull_rom(c0.g, c1.g, c2.g, c3.g, t));
    entry[2] = level(catmull_rom(c0.b, c1.b, c2.b, c3.b, t));
  }
  p[3 * kLogoShadow] = level(kShadow.r);
  p[3 * kLogoShadow + 1] = level(kShadow.g);
  p[3 * kLogoShadow + 2] = level(kShadow.b);
  return EncodePalette(p);
}
