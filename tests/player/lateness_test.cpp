// The lateness figures the window's --stats prints: quantiles as a sorted list of every wake-up
// gives them, to the microsecond below a millisecond and to 1/64 above, in a fixed size however
// many wake-ups come.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/lateness.h"

namespace {

TEST(Lateness, QuantilesAreThoseOfTheSortedWakeUps) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> late_ns;
    double q;
    std::int64_t want_ns;
  };
  const std::vector<Case> cases = {
      {"none", {}, 0.5, 0},
      {"one", {42'000}, 0.99, 42'000},
      {"the middle of three", {30'000, 10'000, 20'000}, 0.5, 20'000},
      {"to the microsecond", {1'999, 5'500, 999'999}, 0.5, 5'000},
      {"the slowest of a hundred", std::vector<std::int64_t>(99, 1'000), 0.99, 1'000},
      // 3 ms: in the bucket from 2^11 + 29 * 2^5 us.
      {"above a millisecond", {3'000'000}, 0.5, 2'976'000},
      {"early counts as on time", {-5'000, 7'000, 8'000}, 0, 0},
      // The last bucket, from 2^30 + 63 * 2^24 us.
      {"later than the last bucket", {INT64_MAX / 2}, 1, 2'130'706'432'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player::Lateness late;
    for (const std::int64_t ns : c.late_ns)
      late.Add(ns);
    EXPECT_EQ(late.quantile_ns(c.q), c.want_ns);
    EXPECT_EQ(late.count(), c.late_ns.size());
  }
}

TEST(Lateness, KeepsTheWorstOverAMillionWakeUps) {
  player::Lateness late;
  for (int i = 0; i < 1'000'000; ++i)
    late.Add(i % 997 * 1'000);
  late.Add(250'000'000);
  EXPECT_EQ(late.worst_ns(), 250'000'000);
  EXPECT_EQ(late.count(), 1'000'001u);
  EXPECT_EQ(late.quantile_ns(0.5), 498'000);
}

}  // namespace
