// How late the clock's wake-ups were, as running figures of a fixed size: a count, the worst, and
// a histogram from which the quantiles are read. A window left running for days (a loop as a
// screen saver) keeps the same few kilobytes as one that plays the run once.
#pragma once

#include <array>
#include <cstdint>

namespace player {

class Lateness {
 public:
  void Add(std::int64_t late_ns);
  std::uint64_t count() const { return count_; }
  std::int64_t worst_ns() const { return worst_ns_; }
  // The q-quantile (0 to 1) of what was added, to the microsecond below a millisecond and to
  // 1/64 of its size above (the lower end of its bucket); 0 when nothing was.
  std::int64_t quantile_ns(double q) const;

 private:
  // Below 1024 us, a bucket a microsecond; above, 64 a doubling, up to 2^31 us.
  static constexpr int kExact = 1024, kSteps = 64, kDoublings = 21;
  static std::size_t bucket(std::int64_t us);
  static std::int64_t bucket_floor_us(std::size_t bucket);

  std::array<std::uint64_t, kExact + kSteps * kDoublings> counts_{};
  std::uint64_t count_ = 0;
  std::int64_t worst_ns_ = 0;
};

}  // namespace player
