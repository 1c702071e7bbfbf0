// Drawing the X-ray.
#include "player/xray_panel.h"

#include <algorithm>
#include <cstring>

#include "player/overlay_colours.h"

namespace player {
using namespace colours;

namespace {
// How far back the panel looks for the tick a frame between two ticks shows.
constexpr std::uint64_t kAsAtFrames = 4;
constexpr const char* kReadingTheRun = "now: describing the run ...";
}  // namespace

std::vector<std::string> XrayPanelText(std::uint64_t frame, const XrayFrame* pixels,
                                       const TableHistory* history) {
  const bool described =
      history != nullptr && history->analysed() && frame >= 1 && frame <= history->frames();
  if (!described) {
    // Until the run is read, the two frames on screen as the analyser reads them alone.
    if (pixels == nullptr || pixels->frame != frame || !pixels->have_ops)
      return XrayPanelLines(frame, nullptr, pixels, {});
    std::vector<std::string> lines = XrayPanelLines(frame, &pixels->ops, pixels, {});
    lines.emplace_back(kReadingTheRun);
    return lines;
  }
  const std::vector<const xray::GroupedLine*> grouped = history->LinesAt(frame);
  // Between two ticks of a change that goes on, the table is as the last tick left it: the
  // panel says that tick's operations rather than "unchanged" beside a line saying it turns.
  std::uint64_t shown = frame;
  std::uint64_t cadence = 0;
  for (const xray::GroupedLine* line : grouped) {
    const bool turns = line->kind == xray::LineKind::kTurn || line->kind == xray::LineKind::kSwap;
    if (turns && line->first <= frame && frame <= line->last && line->at.empty() &&
        line->cadence > 1)
      cadence = std::max(cadence, static_cast<std::uint64_t>(line->cadence));
  }
  if (history->ops(frame).empty()) {
    for (std::uint64_t back = 1; back < std::min(cadence, kAsAtFrames + 1) && back < frame;
         ++back) {
      if (!history->ops(frame - back).empty()) {
        shown = frame - back;
        break;
      }
    }
  }
  return XrayPanelLines(frame, &history->ops(shown), pixels, grouped, shown);
}

void DrawXrayPanel(Canvas& canvas, int x, int y, const std::vector<std::string>& lines, int scale) {
  const int m = 8 * scale;
  std::size_t chars = 0;
  for (const std::string& line : lines)
    chars = std::max(chars, line.size());
  canvas.Fill({x, y, TextWidth(std::string(chars, ' '), scale) + 2 * m,
               static_cast<int>(lines.size()) * kGlyphHeight * scale + m},
              kPanel);
  int at = y + m / 2;
  for (const std::string& line : lines) {
    canvas.Text(x + m, at, line, scale, kInk);
    at += kGlyphHeight * scale;
  }
}

void DrawChangedPixels(Canvas& canvas, Rect picture, const XrayFrame& xray) {
  if (xray.width <= 0 || xray.height <= 0 || picture.w <= 0 || picture.h <= 0) return;
  const auto px = [&](int x) { return picture.x + x * picture.w / xray.width; };
  const auto py = [&](int y) { return picture.y + y * picture.h / xray.height; };
  for (int y = 0; y < xray.height; ++y) {
    const std::uint8_t* row = xray.changed.data() + static_cast<std::size_t>(y) * xray.width;
    if (std::memchr(row, 1, static_cast<std::size_t>(xray.width)) == nullptr) continue;
    for (int x = 0; x < xray.width;) {
      if (row[x] == 0) {
        ++x;
        continue;
      }
      int end = x;
      while (end < xray.width && row[end] != 0)
        ++end;
      canvas.Fill({px(x), py(y), px(end) - px(x), py(y + 1) - py(y)}, kTint);
      x = end;
    }
  }
}

void DrawPaletteOps(Canvas& canvas, Rect grid, int cell, const xray::Ops& ops, int scale) {
  const auto cell_rect = [&](int i) {
    return Rect{grid.x + i % 16 * cell, grid.y + i / 16 * cell, cell, cell};
  };
  const int t = std::max(1, scale);
  for (const xray::Op& op : ops) {
    const auto in = [&](int i) { return i >= op.first && i <= op.last; };
    for (int i = op.first; i <= op.last; ++i) {
      const Rect r = cell_rect(i);
      if (op.kind == xray::OpKind::kRotate) {
        // The range's own border: the edges of its cells that no other cell of it shares.
        if (i < 16 || !in(i - 16)) canvas.Fill({r.x, r.y, r.w, 2 * t}, kTurn);
        if (i >= 240 || !in(i + 16)) canvas.Fill({r.x, r.y + r.h - 2 * t, r.w, 2 * t}, kTurn);
        if (i % 16 == 0 || !in(i - 1)) canvas.Fill({r.x, r.y, 2 * t, r.h}, kTurn);
        if (i % 16 == 15 || !in(i + 1)) canvas.Fill({r.x + r.w - 2 * t, r.y, 2 * t, r.h}, kTurn);
      } else {
        const int d = std::max(2 * t, cell / 3);
        const Rgba colour = op.kind == xray::OpKind::kStep ? kStep : kSet;
        canvas.Fill({r.x + (r.w - d) / 2, r.y + (r.h - d) / 2, d, d}, Rgba{0, 0, 0, 255});
        canvas.Fill({r.x + (r.w - d) / 2 + t, r.y + (r.h - d) / 2 + t, d - 2 * t, d - 2 * t},
                    colour);
      }
    }
    if (op.kind == xray::OpKind::kRotate) {
      // An arrow in the range's first cell: ">" toward higher entries, "<" toward lower.
      const Rect r = cell_rect(op.first);
      const int s = std::max(1, (cell - 2 * t) / kGlyphHeight);
      canvas.Fill({r.x + 2 * t, r.y + 2 * t, kGlyphWidth * s, kGlyphHeight * s},
                  Rgba{0, 0, 0, 200});
      canvas.Text(r.x + 2 * t, r.y + 2 * t, op.by > 0 ? ">" : "<", s, kTurn);
    }
  }
}

}  // namespace player
