// When each retrace of the 70.086 Hz display begins, exactly: 1796/125875 s apart.
#pragma once

#include <cstdint>

#include "gfx/vga.h"

namespace host {

// Nanoseconds from the start of the run to the start of retrace n.
inline std::int64_t RetraceTimeNs(std::uint64_t n) {
  constexpr std::uint64_t kPeriodScaled = 1'000'000'000ULL * vga::kRefreshPer;
  const std::uint64_t whole = n / vga::kRefreshHz, part = n % vga::kRefreshHz;
  return static_cast<std::int64_t>(whole * kPeriodScaled + part * kPeriodScaled / vga::kRefreshHz);
}

}  // namespace host
