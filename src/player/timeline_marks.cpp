// Drawing the palette timeline's marks and names.
#include "player/timeline_marks.h"

#include <algorithm>

#include "player/chapters.h"
#include "player/frame_time.h"
#include "player/overlay_colours.h"

namespace player {

using namespace colours;

std::uint64_t MarkStep(const TimelineSpan& span, int min_gap) {
  for (std::uint64_t power = 1;; power *= 10) {
    for (const std::uint64_t k : {1, 2, 5}) {
      const std::uint64_t step = k * power;
      // Pixels between marks step frames apart.
      const std::uint64_t gap = step * static_cast<std::uint64_t>(span.Width()) /
                                static_cast<std::uint64_t>(span.Frames());
      if (gap >= static_cast<std::uint64_t>(min_gap)) return step;
    }
  }
}

std::string ZoomText(int zoom) {
  if (zoom < 0) return std::to_string(1 << -zoom) + " columns a frame";
  if (zoom == 0) return "1 frame a column";
  return std::to_string(1 << zoom) + " frames a column";
}

void DrawTimelineMarks(Canvas& canvas, Rect strip, int gutter, const TimelineSpan& span,
                       std::uint64_t playhead, std::uint64_t frames, int scale) {
  const int s = scale, gw = kGlyphWidth * s, gh = kGlyphHeight * s;
  const std::uint64_t w = static_cast<std::uint64_t>(strip.w);
  const std::uint64_t last = std::min(frames, span.FrameAt(span.first + w) - 1);
  const auto x_of = [&](std::uint64_t frame) {
    return strip.x + static_cast<int>(span.ColumnOf(frame) - span.first);
  };
  // Entries: a tick into the strip and the number in the gutter, centred on its row.
  for (const int entry : {0, 64, 128, 192, 255}) {
    const int y = strip.y + entry * strip.h / 256;
    const std::string text = std::to_string(entry);
    canvas.Fill({strip.x - 3 * s, y, 3 * s, s}, kInk);
    const int ty = std::clamp(y - gh / 2, strip.y - gh / 2, strip.y + strip.h - gh / 2);
    canvas.Text(strip.x - gutter + gutter - 4 * s - TextWidth(text, s), ty, text, s, kDim);
  }
  // Chapter names above, each from where it begins (or the strip's left) to where the next does.
  const int names_y = strip.y - 8 * s - gh;
  const std::string zoom = ZoomText(span.zoom) + "  - / = zoom";
  const int zoom_x = strip.x + strip.w - TextWidth(zoom, s);
  const auto chapters = Chapters();
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    const std::uint64_t begin = chapters[i].first;
    const std::uint64_t end = i + 1 < chapters.size() ? chapters[i + 1].first : frames + 1;
    if (end <= span.FrameAt(span.first) || begin > last) continue;
    const int x0 = std::max(strip.x, x_of(std::max(begin, span.FrameAt(span.first))));
    const int x1 = std::min(zoom_x - gw, end > last ? strip.x + strip.w : x_of(end));
    const int room = (x1 - x0 - 2 * s) / gw;
    if (room <= 0) continue;
    std::string name = chapters[i].name;
    if (static_cast<int>(name.size()) > room) name = name.substr(0, static_cast<std::size_t>(room));
    canvas.Text(x0 + 2 * s, names_y, name, s, kDim);
  }
  canvas.Text(zoom_x, names_y, zoom, s, kDim);
  // Frame marks below, numbered with their times, and the playhead's frame over them, kept
  // inside the strip's width; the marks its label would cover are left out.
  const int marks_y = strip.y + strip.h + 8 * s;
  const bool head = playhead >= 1 && playhead <= frames && span.ColumnOf(playhead) >= span.first;
  const std::string head_text = std::to_string(playhead) + " " + TimeText(playhead);
  const int head_w = TextWidth(head_text, s) + 4 * s;
  const int head_x =
      head ? std::clamp(x_of(playhead) - head_w / 2, strip.x, strip.x + strip.w - head_w) : 0;
  const std::uint64_t step = MarkStep(span, 11 * gw);
  for (std::uint64_t frame = (span.FrameAt(span.first) + step - 1) / step * step; frame <= last;
       frame += step) {
    if (frame == 0) continue;
    const int x = x_of(frame);
    canvas.Fill({x, strip.y + strip.h, s, 4 * s}, kDim);
    // The time to the second, or to the tenth where marks are closer than a second.
    const std::string time = TimeText(frame);
    const std::string text =
        std::to_string(frame) + " " + time.substr(0, time.find('.') + (step < 71 ? 2 : 0));
    const int end = x + 2 * s + TextWidth(text, s);
    if (end > strip.x + strip.w || (head && x < head_x + head_w && end > head_x)) continue;
    canvas.Text(x + 2 * s, marks_y, text, s, kDim);
  }
  if (head) canvas.Text(head_x + 2 * s, marks_y, head_text, s, kAccent);
}

}  // namespace player
