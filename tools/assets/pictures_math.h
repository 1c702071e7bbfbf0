// Integer drawing helpers of the two turning pictures: sine, angle and square root in fixed
// point, a seeded noise generator, ordered dithering and cyclic colour ramps. Everything here is
// integer arithmetic, so every machine and compiler writes the same bytes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "formats.h"

namespace pictures {

// Angles: a full turn is kTurn units. Sines: kOne is 1.0.
constexpr int kTurn = 65536;
constexpr int kOne = 4096;

int Sin(int angle);
int Cos(int angle);
// Angle of the vector (x, y), 0 to kTurn - 1, counted from +x toward +y.
int Atan2(std::int64_t y, std::int64_t x);
// Largest r with r * r <= v.
std::uint32_t Sqrt(std::uint64_t v);

// Threshold of the 4 x 4 ordered-dither matrix at (x, y), 0 to 15.
int Bayer(int x, int y);

// A small seeded generator (xorshift32), for the irregular shapes.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  std::uint32_t Next();
  // A value in lo..hi, both included.
  int Range(int lo, int hi);

 private:
  std::uint32_t state_;
};

struct Rgb {
  int r, g, b;
};
struct Key {
  int at;  // offset of the key within the ramp
  Rgb colour;
};

// Fills entries first .. first + count - 1 with straight ramps from key to key, the last key
// leading back to the first so that the band loops. Keys ascend from offset 0, below count.
void CyclicRamp(Palette6& palette, int first, int count, std::initializer_list<Key> keys);
// The same through colours alone: each ramp gets entries in proportion to how far its colour
// moves, and never so few that a component steps more than 2 levels an entry. The colours must
// leave room for that: the steepest ramp wants at least half its largest change in entries.
void EvenCyclicRamp(Palette6& palette, int first, int count, std::initializer_list<Rgb> colours);
void SetEntry(Palette6& palette, int index, Rgb colour);

}  // namespace pictures
