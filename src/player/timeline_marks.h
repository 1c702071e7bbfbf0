// What makes the palette timeline readable, drawn around its strip where there is room: entry
// marks (0, 64, 128, 192, 255) in a gutter on its left, chapter names in a row above it, frame
// and time marks in a row below it, the playhead's frame and time, and the zoom.
#pragma once

#include <cstdint>
#include <string>

#include "player/canvas.h"
#include "player/palette_timeline_view.h"

namespace player {

// Frames between two frame marks: the least of 1, 2, 5 times a power of ten that keeps marks
// at least min_gap pixels apart.
std::uint64_t MarkStep(const TimelineSpan& span, int min_gap);
// "1 frame a column", "4 frames a column", "2 columns a frame".
std::string ZoomText(int zoom);

// The strip lies at strip; the gutter is the width to its left.
void DrawTimelineMarks(Canvas& canvas, Rect strip, int gutter, const TimelineSpan& span,
                       std::uint64_t playhead, std::uint64_t frames, int scale);

}  // namespace player
