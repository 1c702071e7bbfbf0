// The integer drawing kit shared by the crossfade and credits makers.
#include "cross_draw.h"

#include <cstdlib>

namespace cross_draw {

// A state of 0 would stay 0 forever. The constructor replaces a zero seed, and these shifts never
// turn a nonzero state into 0.
std::uint32_t Rng::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

int Rng::Below(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Next() % static_cast<std::uint32_t>(n));
}

namespace {

// A well-mixed hash of a lattice point.
std::uint32_t hash(int x, int y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates hash the same way on every
  // machine.
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Plain division truncates toward zero; rounding down keeps the offset inside a cell non-negative
// left of the origin. For a = -1, b = 8 it gives -1, leaving offset 7.
int floor_div(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// 3t^2 - 2t^3 in 12 bits, so the noise has no creases at lattice lines.
int smooth(int t) {
  // The product reaches about 2^36, too big for 32 bits.
  const std::int64_t t64 = t;
  return static_cast<int>(t64 * t64 * (3 * 4096 - 2 * t64) / (4096 * 4096));
}

int lattice(int x, int y, std::uint32_t seed) {
  return static_cast<int>(hash(x, y, seed) & 4095u);
}

}  // namespace

int ValueNoise(int x, int y, int cell_x, int cell_y, std::uint32_t seed) {
  const int gx = floor_div(x, cell_x), gy = floor_div(y, cell_y);
  const int fx = smooth((x - gx * cell_x) * 4096 / cell_x);
  const int fy = smooth((y - gy * cell_y) * 4096 / cell_y);
  const int top =
      lattice(gx, gy, seed) + (lattice(gx + 1, gy, seed) - lattice(gx, gy, seed)) * fx / 4096;
  const int bottom = lattice(gx, gy + 1, seed) +
                     (lattice(gx + 1, gy + 1, seed) - lattice(gx, gy + 1, seed)) * fx / 4096;
  return Clamp(top + (bottom - top) * fy / 4096, 0, kFull);
}

int Fractal(int x, int y, int cell_x, int cell_y, int octaves, std::uint32_t seed) {
  int sum = 0, weight = 0, amplitude = 256;
  for (int o = 0; o < octaves; ++o) {
    // Cells stop shrinking at one pixel, where ValueNoise returns the bare lattice value. The seed
    // shift keeps octaves from repeating one another's lattice.
    sum += ValueNoise(x, y, cell_x > 1 ? cell_x : 1, cell_y > 1 ? cell_y : 1,
                      seed + 977u * static_cast<std::uint32_t>(o)) *
           amplitude;
    weight += amplitude;
    amplitude /= 2;
    cell_x /= 2;
    cell_y /= 2;
  }
  return weight == 0 ? 0 : sum / weight;
}

int Dither(int intensity, int x, int y, int levels) {
  static constexpr int kBayer[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int v = Clamp(intensity, 0, kFull);
  const int threshold = kBayer[y & 3][x & 3];
  // Adds (2 * threshold + 1) / 32 of a level before truncating. Intensity 2000 with 16 levels is
  // 7.33, so thresholds 11 to 15 give 8 and the rest 7.
  const int level = (v * (levels - 1) * 32 + (2 * threshold + 1) * kFull) / (kFull * 32);
  return Clamp(level, 0, levels - 1);
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

int Mix(int a, int b, int t) {
  return a + (b - a) * t / kFull;
}

int ISqrt(std::int64_t v) {
  if (v <= 0) return 0;
  // Finds the root bit by bit from the largest power of four not above v, rounding down: 10 gives
  // 3.
  std::int64_t r = 0, bit = std::int64_t{1} << 62;
  while (bit > v)
    bit >>= 2;
  while (bit != 0) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return static_cast<int>(r);
}

int Sin(int angle) {
  // Bhaskara's rational approximation on each half turn.
  int a = angle % kTurn;
  if (a < 0) a += kTurn;
  const int half = kTurn / 2;
  const int sign = a < half ? 1 : -1;
  if (a >= half) a -= half;
  const std::int64_t p = static_cast<std::int64_t>(a) * (half - a);
  // At a quarter turn p is 65536 and den 1048576, so the result is exactly kOne.
  const std::int64_t den = 5LL * half * half - 4 * p;
  return sign * static_cast<int>(16LL * kOne * p / den);
}

int Atan2(int y, int x) {
  // Without this, d below would be 0 and divide by zero.
  if (x == 0 && y == 0) return 0;
  const std::int64_t ax = std::llabs(x), ay = std::llabs(y);
  // atan(t) ~ t pi/4 + 0.273 t (1 - t) on 0 <= t <= 1, in 1024ths of a turn.
  const std::int64_t n = ax < ay ? ax : ay, d = ax < ay ? ay : ax;
  int a = static_cast<int>((128 * n * d + 89 * n * (d - n) / 2) / (d * d));
  // Unfolds the first eighth of a turn in order: diagonal, then left half, then lower half.
  if (ay > ax) a = 256 - a;
  if (x < 0) a = 512 - a;
  if (y < 0) a = kTurn - a;
  // A tiny negative y can leave a at kTurn, which must wrap to 0.
  return a % kTurn;
}

}  // namespace cross_draw
