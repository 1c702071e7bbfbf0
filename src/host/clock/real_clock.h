// Real time, which sleeps to each retrace's absolute deadline t0 + n * 1796/125875 s, so that no
// error accumulates. It ends the program with status 0 at a retrace once a quit has been asked
// for.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "gfx/vga.h"

namespace host {

// Sleeps to each deadline as an absolute time on the monotonic clock, and keeps what --stats
// reports: how late each wake-up was and how long the emulation worked between retraces.
class RealClock : public vga::Clock {
 public:
  RealClock();
  void WaitFor(std::uint64_t retrace) override;

  std::int64_t worst_late_ns() const { return worst_late_ns_; }
  // The given quantile (0 to 1) of the wake-up lateness.
  std::int64_t late_quantile_ns(double q) const;
  // The emulation's own work between wake-ups, in all, and the number of retraces.
  std::int64_t busy_ns() const { return busy_ns_; }
  std::uint64_t retraces() const { return retraces_; }
  std::chrono::steady_clock::time_point start() const { return t0_; }

 private:
  std::chrono::steady_clock::time_point t0_;
  std::chrono::steady_clock::time_point woke_{};
  std::int64_t worst_late_ns_ = 0;
  std::int64_t busy_ns_ = 0;
  std::uint64_t retraces_ = 0;
  std::vector<std::int32_t> late_ns_;
};

}  // namespace host
