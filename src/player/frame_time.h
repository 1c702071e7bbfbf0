// Time on the 70.086 Hz display: when each retrace begins, how many frames some seconds hold,
// a frame's time as the player shows it, and the frame a time or a number names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The frame on screen at t_ns from the start of the run: frame n shows from retrace n - 1 up to
// retrace n.
std::uint64_t FrameAtNs(std::uint64_t t_ns);

// "m:ss.mmm", the first whole millisecond at which frame n (from 1) shows, so that the time
// read back names the same frame.
std::string TimeText(std::uint64_t frame);
// "m:ss.mmm", the last whole millisecond at which frame n still shows.
std::string LastTimeText(std::uint64_t frame);

// A frame as a person types it: a number from 1, or a time "m:ss.mmm" (two digits of seconds;
// the fraction may be shorter or left out), or seconds with a point and no minutes, "s.mmm"
// ("5.0", "90.5"). The frame a time names may lie past the run's end; nullopt for anything else.
std::optional<std::uint64_t> ParseFrameOrTime(std::string_view text);

}  // namespace player
