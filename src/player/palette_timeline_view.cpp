// Drawing the palette timeline a column at a time, straight into the canvas's pixels.
#include "player/palette_timeline_view.h"

#include <algorithm>
#include <cstring>

#include "player/chapters.h"
#include "player/overlay_colours.h"

namespace player {
namespace {

// Chapter ticks in the panels' ink, the playhead in their accent.
constexpr Rgba kTick = colours::kInk;
constexpr Rgba kHead = colours::kAccent;

}  // namespace

std::uint64_t TimelineSpan::ColumnOf(std::uint64_t frame) const {
  const std::uint64_t f = std::max<std::uint64_t>(frame, 1) - 1;
  return zoom >= 0 ? f >> zoom : f << -zoom;
}

std::uint64_t TimelineSpan::FrameAt(std::uint64_t column) const {
  return (zoom >= 0 ? column << zoom : column >> -zoom) + 1;
}

TimelineSpan TimelineSpan::Around(std::uint64_t playhead, int columns, std::uint64_t frames,
                                  int zoom) {
  TimelineSpan span;
  span.zoom = zoom;
  const std::uint64_t w = static_cast<std::uint64_t>(std::max(columns, 1)), half = w / 2;
  const std::uint64_t total = frames == 0 ? 0 : span.ColumnOf(frames) + span.Width();
  const std::uint64_t at = span.ColumnOf(playhead);
  if (total > w && at > half) span.first = std::min(at - half, total - w);
  return span;
}

std::uint64_t TimelineFirstFrame(std::uint64_t playhead, int columns, std::uint64_t frames) {
  const TimelineSpan span = TimelineSpan::Around(playhead, columns, frames);
  return span.FrameAt(span.first);
}

void DrawPaletteTimeline(Canvas& canvas, Rect rect, const TableHistory& history,
                         std::uint64_t playhead, int scale) {
  PaletteTimelineView view;
  view.Draw(canvas, rect, history, playhead, scale);
}

void PaletteTimelineView::draw_columns(const TableHistory& history, std::uint64_t first,
                                       std::uint64_t last) {
  const TimelineSpan span{zoom_, 0};
  const int r = order_ & 3, g = order_ >> 2 & 3, b = order_ >> 4 & 3, a = order_ >> 6 & 3;
  const std::size_t stride = static_cast<std::size_t>(w_) * 4;
  for (std::uint64_t column = first; column <= last; ++column) {
    const std::uint64_t frame = span.FrameAt(column);
    const xray::Table* table = frame <= frames_ ? &history.table(frame) : nullptr;
    const std::size_t x = static_cast<std::size_t>(column % static_cast<std::uint64_t>(w_));
    for (int y = 0; y < h_; ++y) {
      std::uint8_t* p = strip_.data() + static_cast<std::size_t>(y) * stride + 4 * x;
      const int entry = y * 256 / h_;
      p[r] = table != nullptr ? colours::Shown((*table)[3 * entry]) : 0;
      p[g] = table != nullptr ? colours::Shown((*table)[3 * entry + 1]) : 0;
      p[b] = table != nullptr ? colours::Shown((*table)[3 * entry + 2]) : 0;
      p[a] = 255;
    }
  }
}

void PaletteTimelineView::Draw(Canvas& canvas, Rect rect, const TableHistory& history,
                               std::uint64_t playhead, int scale, int zoom) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const std::uint64_t frames = history.frames();
  const TimelineSpan span = TimelineSpan::Around(playhead, rect.w, frames, zoom);
  const std::uint64_t first = span.first;
  const std::uint64_t w = static_cast<std::uint64_t>(rect.w);
  const int order = canvas.r | canvas.g << 2 | canvas.b << 4 | canvas.a << 6;
  const std::size_t stride = static_cast<std::size_t>(rect.w) * 4;
  if (rect.w != w_ || rect.h != h_ || frames != frames_ || order != order_ || zoom != zoom_) {
    w_ = rect.w, h_ = rect.h, frames_ = frames, order_ = order, zoom_ = zoom;
    strip_.assign(stride * static_cast<std::size_t>(h_), 0);
    draw_columns(history, first, first + w - 1);
  } else if (first > first_) {
    draw_columns(history, std::max(first, first_ + w), first + w - 1);
  } else if (first < first_) {
    draw_columns(history, first, std::min(first_ - 1, first + w - 1));
  }
  first_ = first;
  // Opaque: straight into the canvas, a row at a time in two pieces, from the ring's column of
  // the first frame to its end, then from its start.
  const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, canvas.width);
  const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, canvas.height);
  if (x1 > x0 && y1 > y0) canvas.Touched({x0, y0, x1 - x0, y1 - y0});
  for (int y = y0; y < y1 && x1 > x0; ++y) {
    std::uint8_t* out = canvas.pixels + y * canvas.stride;
    const std::uint8_t* row = strip_.data() + static_cast<std::size_t>(y - rect.y) * stride;
    int x = x0;
    while (x < x1) {
      const int ring = static_cast<int>((first + static_cast<std::uint64_t>(x - rect.x)) % w);
      const int n = std::min(x1 - x, rect.w - ring);
      std::memcpy(out + 4 * x, row + 4 * ring, static_cast<std::size_t>(n) * 4);
      x += n;
    }
  }
  const auto column = [&](std::uint64_t frame) {
    return rect.x + static_cast<int>(span.ColumnOf(frame) - first);
  };
  const auto shown = [&](std::uint64_t frame) {
    const std::uint64_t c = span.ColumnOf(frame);
    return c >= first && c < first + w;
  };
  for (const Chapter& chapter : Chapters()) {
    if (shown(chapter.first) && span.ColumnOf(chapter.first) > first) {
      canvas.Fill({column(chapter.first), rect.y - 4 * scale, scale, 4 * scale}, kTick);
      canvas.Fill({column(chapter.first), rect.y + rect.h, scale, 4 * scale}, kTick);
    }
  }
  if (playhead >= 1 && shown(playhead)) {
    const int at = column(playhead), cw = span.Width();
    canvas.Fill({at - scale, rect.y - 6 * scale, 2 * scale + cw, 6 * scale}, kHead);
    canvas.Fill({at - scale, rect.y + rect.h, 2 * scale + cw, 6 * scale}, kHead);
    canvas.Fill({at, rect.y, cw, rect.h}, Rgba{255, 204, 64, 160});
  }
}

std::optional<std::uint64_t> TimelineFrameAt(Rect rect, std::uint64_t playhead,
                                             std::uint64_t frames, int x, int y, int zoom) {
  if (!rect.Contains(x, y)) return std::nullopt;
  const TimelineSpan span = TimelineSpan::Around(playhead, rect.w, frames, zoom);
  const std::uint64_t frame = span.FrameAt(span.first + static_cast<std::uint64_t>(x - rect.x));
  if (frame > frames) return std::nullopt;
  return frame;
}

}  // namespace player
