// The palette timeline over the picture: the colour table over time around the playhead, one
// column a frame and the 256 entries from top to bottom, filling the strip's width; chapter
// boundaries as ticks, the playhead as a bright column. A click goes to the frame under it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "player/canvas.h"
#include "player/table_history.h"

namespace player {

// The strip's zoom: 2^zoom frames a column from 0 up (the first of them shown), 2^-zoom columns
// a frame below 0.
inline constexpr int kTimelineZoomIn = -2, kTimelineZoomOut = 6;

// The columns of a strip: column k of the whole run shows frame FrameAt(k); the strip's first is
// first, the playhead's in the middle where the run allows.
struct TimelineSpan {
  int zoom = 0;
  std::uint64_t first = 0;
  static TimelineSpan Around(std::uint64_t playhead, int columns, std::uint64_t frames,
                             int zoom = 0);
  std::uint64_t ColumnOf(std::uint64_t frame) const;
  std::uint64_t FrameAt(std::uint64_t column) const;
  // Columns a frame, and frames a column.
  int Width() const { return zoom < 0 ? 1 << -zoom : 1; }
  int Frames() const { return zoom > 0 ? 1 << zoom : 1; }
};

// The frame of the strip's first column: the playhead in the middle where the run allows.
std::uint64_t TimelineFirstFrame(std::uint64_t playhead, int columns, std::uint64_t frames);

// The strip keeps what it drew, frame f in column f mod width of a ring: as the playhead moves
// on, only the columns that come in are drawn from the tables.
class PaletteTimelineView {
 public:
  // The strip at rect, entry e on rows rect.y + e * rect.h / 256.
  void Draw(Canvas& canvas, Rect rect, const TableHistory& history, std::uint64_t playhead,
            int scale, int zoom = 0);

 private:
  // Columns first to last of the whole run (both included, within the ring's width).
  void draw_columns(const TableHistory& history, std::uint64_t first, std::uint64_t last);

  std::vector<std::uint8_t> strip_;  // w_ x h_, 4 bytes a pixel in the canvas's order
  int w_ = 0, h_ = 0;
  std::uint64_t first_ = 0, frames_ = 0;
  int zoom_ = 0;
  int order_ = -1;  // the canvas's channel offsets and whether it is a layer, as one number
};

// Once, with a view of its own.
void DrawPaletteTimeline(Canvas& canvas, Rect rect, const TableHistory& history,
                         std::uint64_t playhead, int scale);
// The frame under (x, y), or none off the strip or past the recorded frames.
std::optional<std::uint64_t> TimelineFrameAt(Rect rect, std::uint64_t playhead,
                                             std::uint64_t frames, int x, int y, int zoom = 0);

}  // namespace player
