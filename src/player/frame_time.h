// Time on the 70.086 Hz display: when each retrace begins, how many frames some seconds hold,
// and a frame's time as the player shows it.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/vga.h"

namespace player {

// Nanoseconds from the start of the run to the start of retrace n, exactly: 1796/125875 s apart.
inline std::int64_t RetraceTimeNs(std::uint64_t n) {
  constexpr std::uint64_t kPeriodScaled = 1'000'000'000ULL * vga::kRefreshPer;
  const std::uint64_t whole = n / vga::kRefreshHz, part = n % vga::kRefreshHz;
  return static_cast<std::int64_t>(whole * kPeriodScaled + part * kPeriodScaled / vga::kRefreshHz);
}

// Frames in a number of seconds, to the nearest: 350 in 5 s, 4205 in a minute.
std::uint64_t FramesInSeconds(std::uint64_t seconds);

// "m:ss.mmm", the time at which frame n (from 1) begins to show.
std::string TimeText(std::uint64_t frame);

}  // namespace player
