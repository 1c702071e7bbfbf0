// The clock of the window.
#include "host/clock/real_clock.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <climits>

#include "host/clock/quit.h"
#include "host/clock/retrace_time.h"
#include "runtime/runtime.h"

namespace host {
namespace {

timespec to_timespec(std::chrono::steady_clock::time_point t) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

RealClock::RealClock() : t0_(std::chrono::steady_clock::now()) {
  // Wake-ups as exact as the system allows.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  late_ns_.reserve(32768);
}

void RealClock::WaitFor(std::uint64_t retrace) {
  const auto entered = std::chrono::steady_clock::now();
  if (retraces_ > 0) {
    busy_ns_ += std::chrono::duration_cast<std::chrono::nanoseconds>(entered - woke_).count();
  }
  const auto deadline = t0_ + std::chrono::nanoseconds(RetraceTimeNs(retrace));
  // steady_clock is CLOCK_MONOTONIC, so the deadline is slept to as an absolute time and no
  // error accumulates; the sleep is cut into slices of at most 20 ms so that a quit is seen at
  // once.
  while (!QuitRequested().load(std::memory_order_relaxed)) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      const std::int64_t late =
          std::chrono::duration_cast<std::chrono::nanoseconds>(now - deadline).count();
      worst_late_ns_ = std::max(worst_late_ns_, late);
      late_ns_.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(late, INT32_MAX)));
      ++retraces_;
      woke_ = now;
      return;
    }
    const timespec at = to_timespec(std::min(deadline, now + std::chrono::milliseconds(20)));
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
  }
  throw runtime::ProgramEnd{0};
}

std::int64_t RealClock::late_quantile_ns(double q) const {
  if (late_ns_.empty()) return 0;
  std::vector<std::int32_t> sorted = late_ns_;
  const auto k = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1));
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
  return sorted[k];
}

}  // namespace host
