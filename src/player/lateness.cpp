// The lateness figures: a log-linear histogram of microseconds.
#include "player/lateness.h"

#include <algorithm>
#include <bit>

namespace player {

std::size_t Lateness::bucket(std::int64_t us) {
  if (us < kExact) return static_cast<std::size_t>(std::max<std::int64_t>(us, 0));
  const auto u = static_cast<std::uint64_t>(us);
  // 10 for 1024 to 2047, and so on; within a doubling, the six bits after the top one. Later
  // than the last doubling is the last bucket.
  const auto top = static_cast<int>(std::bit_width(u)) - 1;
  if (top >= 10 + kDoublings) return kExact + kSteps * kDoublings - 1;
  return static_cast<std::size_t>(kExact + (top - 10) * kSteps) +
         static_cast<std::size_t>((u >> (top - 6)) & (kSteps - 1));
}

std::int64_t Lateness::bucket_floor_us(std::size_t bucket) {
  if (bucket < kExact) return static_cast<std::int64_t>(bucket);
  const std::size_t above = bucket - kExact;
  const auto top = static_cast<int>(above / kSteps) + 10;
  const auto step = static_cast<std::int64_t>(above % kSteps);
  return (std::int64_t{1} << top) + (step << (top - 6));
}

void Lateness::Add(std::int64_t late_ns) {
  ++count_;
  worst_ns_ = std::max(worst_ns_, late_ns);
  ++counts_[bucket(late_ns / 1000)];
}

std::int64_t Lateness::quantile_ns(double q) const {
  if (count_ == 0) return 0;
  // The k-th smallest, counted from 0, as a sorted list's element at q * (n - 1).
  const auto k =
      static_cast<std::uint64_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(count_ - 1));
  std::uint64_t seen = 0;
  for (std::size_t b = 0; b < counts_.size(); ++b) {
    seen += counts_[b];
    if (seen > k) return bucket_floor_us(b) * 1000;
  }
  return worst_ns_;
}

}  // namespace player
