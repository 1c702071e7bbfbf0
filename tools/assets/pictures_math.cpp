// Integer drawing helpers of the two turning pictures.
#include "pictures_math.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace pictures {

int Sin(int angle) {
  const int a = ((angle % kTurn) + kTurn) % kTurn;
  constexpr std::int64_t kHalf = kTurn / 2;
  const std::int64_t p = a < kHalf ? a : a - kHalf;
  // Bhaskara's rational approximation on each half turn, within 0.2 % of the true sine.
  const std::int64_t q = p * (kHalf - p);
  const std::int64_t s = 16 * q * kOne / (5 * kHalf * kHalf - 4 * q);
  return static_cast<int>(a < kHalf ? s : -s);
}

int Cos(int angle) {
  return Sin(angle + kTurn / 4);
}

int Atan2(std::int64_t y, std::int64_t x) {
  // Arctangents of 2^-i in turn units, for the vectoring rotations below.
  static constexpr int kSteps[] = {8192, 4836, 2555, 1297, 651, 326, 163, 81,
                                   41,   20,   10,   5,    3,   1,   1};
  if (x == 0 && y == 0) return 0;
  int angle = 0;
  if (x < 0) {
    x = -x;
    y = -y;
    angle = kTurn / 2;
  }
  x <<= 16;
  y <<= 16;
  for (int i = 0; i < 15; ++i) {
    const std::int64_t dx = x >> i, dy = y >> i;
    if (y > 0) {
      x += dy;
      y -= dx;
      angle += kSteps[i];
    } else {
      x -= dy;
      y += dx;
      angle -= kSteps[i];
    }
  }
  return ((angle % kTurn) + kTurn) % kTurn;
}

std::uint32_t Sqrt(std::uint64_t v) {
  std::uint64_t r = 0;
  for (std::uint64_t bit = std::uint64_t{1} << 62; bit != 0; bit >>= 2) {
    if (v >= r + bit) {
      v -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
  }
  return static_cast<std::uint32_t>(r);
}

int Bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {
      {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return kMatrix[y & 3][x & 3];
}

std::uint32_t Noise::Next() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}

int Noise::Range(int lo, int hi) {
  return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
}

void SetEntry(Palette6& palette, int index, Rgb colour) {
  palette[3 * index] = static_cast<std::uint8_t>(colour.r);
  palette[3 * index + 1] = static_cast<std::uint8_t>(colour.g);
  palette[3 * index + 2] = static_cast<std::uint8_t>(colour.b);
}

namespace {

void cyclic_ramp(Palette6& palette, int first, int count, const std::vector<Key>& k) {
  for (std::size_t i = 0; i < k.size(); ++i) {
    const Key& from = k[i];
    const Key to = i + 1 < k.size() ? k[i + 1] : Key{count, k[0].colour};
    const int span = to.at - from.at;
    for (int j = 0; j < span; ++j) {
      // Rounded to nearest (floor of x + 1/2), so a slope of 2 levels an entry never steps 3.
      const auto mix = [&](int a, int b) {
        const int num = (b - a) * 2 * j + span, den = 2 * span;
        return a + (num >= 0 ? num / den : -((-num + den - 1) / den));
      };
      SetEntry(palette, first + from.at + j,
               {mix(from.colour.r, to.colour.r), mix(from.colour.g, to.colour.g),
                mix(from.colour.b, to.colour.b)});
    }
  }
}

}  // namespace

void CyclicRamp(Palette6& palette, int first, int count, std::initializer_list<Key> keys) {
  cyclic_ramp(palette, first, count, std::vector<Key>(keys));
}

void EvenCyclicRamp(Palette6& palette, int first, int count, std::initializer_list<Rgb> colours) {
  const std::vector<Rgb> c(colours);
  const std::size_t n = c.size();
  std::vector<int> span(n), length(n);
  int least = 0, total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Rgb& a = c[i];
    const Rgb& b = c[(i + 1) % n];
    const auto apart = [](int u, int v) { return u > v ? u - v : v - u; };
    span[i] = std::max({apart(a.r, b.r), apart(a.g, b.g), apart(a.b, b.b), 1});
    length[i] = (span[i] + 1) / 2;
    least += length[i];
    total += span[i];
  }
  // The entries left over go out in proportion to each ramp's change, remainders in order.
  const int spare = count - least;
  if (spare < 0) throw std::logic_error("colours too far apart for a smooth ramp");
  int given = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const int share = spare * span[i] / total;
    length[i] += share;
    given += share;
  }
  for (std::size_t i = 0; given < spare; i = (i + 1) % n, ++given)
    ++length[i];
  std::vector<Key> keys;
  int at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    keys.push_back({at, c[i]});
    at += length[i];
  }
  cyclic_ramp(palette, first, count, keys);
}

}  // namespace pictures
