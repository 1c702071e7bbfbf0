// The palette timeline over the picture: the colour table over time around the playhead, one
// column a frame and the 256 entries from top to bottom, filling the strip's width; chapter
// boundaries as ticks, the playhead as a bright column. A click goes to the frame under it.
#pragma once

#include <cstdint>
#include <optional>

#include "player/canvas.h"
#include "player/table_history.h"

namespace player {

// The frame of the strip's first column: the playhead in the middle where the run allows.
std::uint64_t TimelineFirstFrame(std::uint64_t playhead, int columns, std::uint64_t frames);
// The strip at rect, entry e on rows rect.y + e * rect.h / 256.
void DrawPaletteTimeline(Canvas& canvas, Rect rect, const TableHistory& history,
                         std::uint64_t playhead, int scale);
// The frame under (x, y), or none off the strip or past the recorded frames.
std::optional<std::uint64_t> TimelineFrameAt(Rect rect, std::uint64_t playhead,
                                             std::uint64_t frames, int x, int y);

}  // namespace player
