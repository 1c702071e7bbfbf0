// The grouped lines as captions: a WebVTT track timed to the frames of a run (frame N shown
// from (N - first) * 1796/125875 s), one cue a chapter with at most two lines of about 42
// characters, durations in place of counts, and each flash as a cue of its own of about a
// second. Cues may overlap: a flash does not wait for its chapter's cue to end.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "xray/found_chapters.h"
#include "xray/grouping.h"

namespace xray {

inline constexpr std::size_t kCaptionChars = 42;

// first: the frame shown at 0 s (a range's first frame); chapters and flashes before it are
// left out, a chapter that began before it starts at 0. clock: the frames' own times, for an
// animation that is not the demo (durations then at its mean frame).
std::string WebVtt(std::span<const ChapterLines> chapters, std::uint64_t first = 1,
                   const FrameClock* clock = nullptr);

// A line's caption: its change and its rhythm in seconds, before it is wrapped to the cue.
std::string CaptionOf(const GroupedLine& line, const FrameClock* clock = nullptr);

}  // namespace xray
