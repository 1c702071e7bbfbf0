// Chapters and time for an animation that has neither the demo's chapter list nor its fixed
// frame rate.
//
// Chapters are found from the readings: an operation is a rotation of one range (whichever way
// it turns), or steps, or sets, anywhere in the table; it is active from the first frame whose
// change holds it to the last. A chapter ends where an operation begins or stops for good that
// is in at least kChapterLeast frames and in at least half the frames it is active (a flash
// now and then, or a set once, makes no chapter); boundaries closer than kChapterLeast frames
// to the one before are one. The first frame (read against black) counts for none.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xray/change.h"
#include "xray/grouping.h"
#include "xray/ops_list.h"

namespace xray {

inline constexpr int kChapterLeast = 3;

// ops[i]: the change that frame i + 1 shows. The first frame of each chapter, as the Grouper
// takes them (the first is 1).
std::vector<std::uint64_t> FoundChapters(const OpsList& ops);

// When the frames of an animation are shown: starts[i] is when frame i + 1 begins, in seconds
// from the first, and the last value when the last frame ends.
struct FrameClock {
  std::vector<double> starts;
  // When frame n (from 1) begins; past the last, the end.
  double At(std::uint64_t frame) const;
  // n frames as time, at the mean time from one frame to the next over first..last.
  double Span(std::uint64_t n, std::uint64_t first, std::uint64_t last) const;
  // Whether the frames last different times (a GIF's delays).
  bool Varies() const;
};

// A grouped line's times, for JSON: when it begins and ends, and its cadence and period.
struct LineTimes {
  double first_s = 0, last_s = 0, cadence_s = 0, period_s = 0;
};
LineTimes TimesOf(const GroupedLine& line, const FrameClock& clock);

// The line's words with each "every N frames" and "every frame" followed by that time
// ("every 2 frames (0.15 s)").
std::string TimedText(const GroupedLine& line, const FrameClock& clock);

}  // namespace xray
