// Drawing the palette timeline a column at a time, straight into the canvas's pixels.
#include "player/palette_timeline_view.h"

#include <algorithm>

#include "player/chapters.h"

namespace player {
namespace {

constexpr Rgba kTick{236, 236, 236, 255};
constexpr Rgba kHead{255, 204, 64, 255};

std::uint8_t expand(std::uint8_t c) {
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

}  // namespace

std::uint64_t TimelineFirstFrame(std::uint64_t playhead, int columns, std::uint64_t frames) {
  const std::uint64_t half = static_cast<std::uint64_t>(std::max(columns, 1)) / 2;
  if (frames <= static_cast<std::uint64_t>(columns) || playhead <= half + 1) return 1;
  return std::min(playhead - half, frames - static_cast<std::uint64_t>(columns) + 1);
}

void DrawPaletteTimeline(Canvas& canvas, Rect rect, const TableHistory& history,
                         std::uint64_t playhead, int scale) {
  canvas.Fill(rect, Rgba{0, 0, 0, 255});
  const std::uint64_t frames = history.frames();
  const std::uint64_t first = TimelineFirstFrame(playhead, rect.w, frames);
  const int x0 = std::max(rect.x, 0), x1 = std::min(rect.x + rect.w, canvas.width);
  const int y0 = std::max(rect.y, 0), y1 = std::min(rect.y + rect.h, canvas.height);
  for (int x = x0; x < x1; ++x) {
    const std::uint64_t frame = first + static_cast<std::uint64_t>(x - rect.x);
    if (frame > frames) break;
    const xray::Table& table = history.table(frame);
    for (int y = y0; y < y1; ++y) {
      const int entry = (y - rect.y) * 256 / rect.h;
      std::uint8_t* p = canvas.pixels + y * canvas.stride + 4 * x;
      p[canvas.r] = expand(table[3 * entry]);
      p[canvas.g] = expand(table[3 * entry + 1]);
      p[canvas.b] = expand(table[3 * entry + 2]);
      if (canvas.layer) p[canvas.a] = 255;
    }
  }
  const auto column = [&](std::uint64_t frame) { return rect.x + static_cast<int>(frame - first); };
  for (const Chapter& chapter : Chapters()) {
    if (chapter.first > first && chapter.first < first + static_cast<std::uint64_t>(rect.w)) {
      canvas.Fill({column(chapter.first), rect.y - 4 * scale, scale, 4 * scale}, kTick);
      canvas.Fill({column(chapter.first), rect.y + rect.h, scale, 4 * scale}, kTick);
    }
  }
  if (playhead >= first && playhead < first + static_cast<std::uint64_t>(rect.w)) {
    const int at = column(playhead);
    canvas.Fill({at - scale, rect.y - 6 * scale, 3 * scale, 6 * scale}, kHead);
    canvas.Fill({at - scale, rect.y + rect.h, 3 * scale, 6 * scale}, kHead);
    canvas.Fill({at, rect.y, 1, rect.h}, Rgba{255, 204, 64, 160});
  }
}

std::optional<std::uint64_t> TimelineFrameAt(Rect rect, std::uint64_t playhead,
                                             std::uint64_t frames, int x, int y) {
  if (!rect.Contains(x, y)) return std::nullopt;
  const std::uint64_t frame =
      TimelineFirstFrame(playhead, rect.w, frames) + static_cast<std::uint64_t>(x - rect.x);
  if (frame > frames) return std::nullopt;
  return frame;
}

}  // namespace player
