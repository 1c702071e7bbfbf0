// Integer drawing kit of the procedural pictures (the crossfade screen and the credits
// picture): a seeded generator, value noise, ordered dithering and fixed-point trigonometry.
// Everything that decides a pixel index is integer arithmetic, so a build writes the same bytes on
// every machine.
#pragma once

#include <cstdint>

namespace cross_draw {

// Intensities run 0..kFull (12 bits); angles are 1024ths of a turn; sines are Q14.
inline constexpr int kFull = 4095;
inline constexpr int kTurn = 1024;
inline constexpr int kOne = 1 << 14;

// A 32-bit xorshift generator, never seeded from outside the program.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
  std::uint32_t Next();
  // 0 .. n - 1 (0 when n <= 0).
  int Below(int n);
  // lo .. hi inclusive.
  int Range(int lo, int hi) { return lo + Below(hi - lo + 1); }

 private:
  std::uint32_t state_;
};

// Smooth value noise 0..kFull with lattice cells of cell_x by cell_y pixels.
int ValueNoise(int x, int y, int cell_x, int cell_y, std::uint32_t seed);
// Octaves of value noise, each half the cell and half the weight of the one before; 0..kFull.
int Fractal(int x, int y, int cell_x, int cell_y, int octaves, std::uint32_t seed);

// The level 0 .. levels - 1 nearest to an intensity 0..kFull, chosen by a 4 x 4 ordered dither so
// that gradients between levels stay smooth.
int Dither(int intensity, int x, int y, int levels);

int Clamp(int v, int lo, int hi);
// a + (b - a) * t / kFull.
int Mix(int a, int b, int t);
int ISqrt(std::int64_t v);
// Sine of an angle in 1024ths of a turn, Q14 (-kOne .. kOne); error below 0.2 %.
int Sin(int angle);
// The angle of the vector (x, y) in 0 .. kTurn - 1, counter-clockwise from +x; error within two
// units.
int Atan2(int y, int x);

}  // namespace cross_draw
