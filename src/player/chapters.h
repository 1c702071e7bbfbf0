// The parts of a whole run, one table that the contact sheet and the player both read: where
// each part begins in the demo's schedule, its name, and the frame that shows it best.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace player {

struct Chapter {
  std::uint64_t first;        // the part's first frame
  const char* name;           // as the contact sheet labels it
  std::uint64_t sheet_frame;  // the frame of the part that the contact sheet shows
};

// In the order of the run; the first begins at frame 1, each runs to the next one's start and
// the last to the end of the run.
std::span<const Chapter> Chapters();

// The index of the chapter that holds a frame (frame 0 belongs to the first, frames past the
// run to the last).
std::size_t ChapterAt(std::uint64_t frame);
// The last frame of a chapter.
std::uint64_t ChapterLast(std::size_t index);

}  // namespace player
