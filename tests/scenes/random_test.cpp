// The shared generator: pinned values from seed 0 and a far state, so that any change of the
// sequence (which fixes line speeds, noise and lightning) is caught.
#include <gtest/gtest.h>

#include <cstdint>

#include "scenes/program_state.h"

namespace {

constexpr std::uint32_t kMultiplier = 134775813u;

// The seed after n calls from seed 0, by composing the map s -> a*s + 1 with itself (square and
// multiply), not by stepping it.
std::uint32_t seed_after(std::uint64_t n) {
  std::uint32_t seed = 0;
  std::uint32_t step_mul = kMultiplier, step_add = 1;  // s -> step_mul*s + step_add is 2^k calls
  while (n != 0) {
    if (n & 1) seed = step_mul * seed + step_add;
    step_add = step_mul * step_add + step_add;
    step_mul = step_mul * step_mul;
    n >>= 1;
  }
  return seed;
}

TEST(RandomTest, FirstValuesFromSeedZero) {
  RandomSeed = 0;
  constexpr std::uint32_t kSeeds[] = {0x00000001, 0x08088406, 0xDC6DAC1F, 0x33DC589C,
                                      0x45DE2B0D, 0xABF18B42, 0x5195C04B, 0x296B6D78};
  constexpr std::uint16_t kRanges[] = {6, 6, 6, 6, 320, 1, 0, 65535};
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(kSeeds[i], seed_after(static_cast<std::uint64_t>(i) + 1)) << "reference, call " << i;
    const std::uint16_t n = kRanges[i];
    const auto expected = static_cast<std::uint16_t>(n == 0 ? 0 : (kSeeds[i] >> 16) % n);
    ASSERT_EQ(expected, Random(n)) << "call " << i + 1 << ", n " << n;
    ASSERT_EQ(kSeeds[i], RandomSeed) << "call " << i + 1;
  }
}

TEST(RandomTest, MillionthSeed) {
  RandomSeed = 0;
  for (int i = 0; i < 1000000; ++i)
    Random(6);
  ASSERT_EQ(0xAEA805C0u, RandomSeed);
  ASSERT_EQ(seed_after(1000000), RandomSeed);
}

}  // namespace
