// Drawing the information, the timeline, the palette view, the help card and the prompt over the
// picture.
#include "player/overlay.h"

#include <algorithm>
#include <cstdio>

#include "driver/entry.h"
#include "player/chapters.h"
#include "player/frame_time.h"
#include "player/overlay_colours.h"
#include "player/palette_timeline_view.h"
#include "player/pixel_reading.h"
#include "player/timeline_marks.h"
#include "player/xray_panel.h"

namespace player {
namespace {

using namespace colours;

// A line of text on a panel, clipped to the canvas by the canvas.
void line(Canvas& canvas, const Layout& layout, int x, int& y, const std::string& text, Rgba colour,
          int alpha) {
  canvas.Text(x, y, text, layout.scale, Canvas::Faded(colour, alpha));
  y += kGlyphHeight * layout.scale;
}

std::string frame_text(std::uint64_t frame) {
  char text[64];
  std::snprintf(text, sizeof text, "frame %llu / %llu  %s", static_cast<unsigned long long>(frame),
                static_cast<unsigned long long>(kDemoFrames), TimeText(frame).c_str());
  return text;
}

// "  loop 1200-1500", "  loop from 1200", "  loop all": empty without a loop. There is one loop
// at a time.
std::string loop_text(const LoopSpan& loop) {
  if (loop.whole) return "  loop all";
  if (loop.first != 0 && loop.last != 0) {
    return "  loop " + std::to_string(loop.first) + "-" + std::to_string(loop.last);
  }
  return loop.first != 0 ? "  loop from " + std::to_string(loop.first) : "";
}

// The frame the X-ray describes: the one whose pixels the host compared, else the position.
std::uint64_t xray_frame(const Presented& picture, const TransportState& state) {
  return picture.xray != nullptr && picture.xray->frame != 0
             ? picture.xray->frame
             : std::max<std::uint64_t>(state.position, 1);
}

}  // namespace

std::array<Rgba, 256> ShownColours(const std::uint8_t* dac, int blinking_entry) {
  std::array<Rgba, 256> colours;
  for (int i = 0; i < 256; ++i)
    colours[i] = {colours::Shown(dac[3 * i]), colours::Shown(dac[3 * i + 1]),
                  colours::Shown(dac[3 * i + 2]), 255};
  if (blinking_entry >= 0 && blinking_entry < 256) {
    Rgba& c = colours[blinking_entry];
    // Lit: white over a dark colour, black over a light one.
    const int luma = (3 * c.r + 6 * c.g + c.b) / 10;
    c = luma > 110 ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
  }
  return colours;
}

Layout LayoutFor(int width, int height, Rect picture, ActionSet left_out, OpenPanels panels) {
  Layout layout;
  layout.scale = OverlayScale(height);
  const int s = layout.scale, m = 8 * s, gh = kGlyphHeight * s;
  layout.info = {picture.x + m, picture.y + m, 48 * kGlyphWidth * s + 2 * m, 4 * gh + m};
  // The title, half a row, the keys, half a row and where the saves go.
  const int rows = 3 + static_cast<int>(HelpLines(left_out).size());
  const int help_w = 60 * kGlyphWidth * s + 2 * m, help_h = rows * gh + 2 * m;
  layout.help = {(width - help_w) / 2, (height - help_h) / 2, help_w, help_h};
  const int prompt_w = 46 * kGlyphWidth * s + 2 * m, prompt_h = 2 * gh + m;
  layout.prompt = {picture.x + (picture.w - prompt_w) / 2, picture.y + picture.h / 3, prompt_w,
                   prompt_h};
  const int bar_h = 10 * s + 2 * m;
  // The band below the picture where the picture left room for it, else over its foot.
  const int band_h = BandHeight(height);
  layout.band_below = panels.below && height - (picture.y + picture.h) >= band_h;
  const int foot = layout.band_below ? picture.y + picture.h + band_h : picture.y + picture.h;
  // The column beside the picture where it fits, the whole height of the output, else the
  // panels over the picture's right and left.
  layout.column_beside = panels.beside && ColumnFits(width, height, picture);
  const int column_x = picture.x + picture.w + m;
  const int column_w = width - column_x - m;
  // The band under the picture, as far as the column.
  const int band_x = layout.band_below ? m : picture.x;
  const int band_w = !layout.band_below     ? picture.w
                     : layout.column_beside ? column_x - 2 * m
                                            : width - 2 * m;
  layout.timeline_hit = {band_x, foot - bar_h, band_w, bar_h};
  layout.timeline = {band_x + m, layout.timeline_hit.y + m + 3 * s, std::max(1, band_w - 2 * m),
                     4 * s};
  // The strip, entry marks in a gutter to its left, chapter names above and frame marks below.
  const int gutter = layout.band_below ? 4 * kGlyphWidth * s : 0;
  layout.timeline_gutter = gutter;
  const int strip_h = layout.band_below ? band_h - bar_h - 2 * gh - 16 * s
                                        : 256 * std::max(1, std::min(s, picture.h / 2 / 256));
  layout.palette_timeline = {band_x + gutter, layout.timeline_hit.y - gh - 8 * s - strip_h,
                             std::max(1, band_w - gutter), strip_h};
  if (layout.column_beside) {
    layout.cell = std::max(6 * s, std::min(column_w, picture.h / 2) / 16);
  } else {
    layout.cell = std::max(6 * s, picture.h / 2 / 16);
  }
  const int grid = 16 * layout.cell;
  if (layout.column_beside) {
    layout.palette = {column_x, picture.y + s, grid, grid};
    layout.palette_text = {column_x, layout.palette.y + grid + s, column_w, 4 * gh + m};
    layout.text_chars = std::max(8, (column_w - m) / (kGlyphWidth * s));
    const int top =
        panels.palette ? layout.palette_text.y + layout.palette_text.h + m : picture.y + s;
    layout.xray = {column_x, top, column_w, 0};
  } else {
    layout.palette = {picture.x + picture.w - m - grid, picture.y + m, grid, grid};
    layout.palette_text = {layout.palette.x, layout.palette.y + grid + s, grid, 4 * gh + m};
    layout.text_chars = std::max(8, (grid - m) / (kGlyphWidth * s));
    layout.xray = {layout.info.x, layout.info.y + layout.info.h + m, 0, 0};
  }
  return layout;
}

OpenPanels Overlay::panels() const {
  OpenPanels panels;
  panels.below = timeline_;
  panels.beside = xray_ || palette_;
  panels.palette = palette_;
  return panels;
}

bool Overlay::Apply(Action action, std::int64_t now_ns) {
  switch (action) {
    case Action::ToggleInfo:
      pinned_ = !pinned_;
      poked_ns_ = now_ns;
      return true;
    case Action::TogglePalette:
      palette_ = !palette_;
      if (!palette_) marked_ = -1;
      return true;
    case Action::ToggleHelp:
      help_ = !help_;
      return true;
    case Action::GoTo:
      prompt_.Open();
      return true;
    case Action::ToggleXray:
      xray_ = !xray_;
      return true;
    case Action::ToggleTimeline:
      timeline_ = !timeline_;
      return true;
    case Action::TimelineZoomIn:
      zoom_ = std::max(zoom_ - 1, kTimelineZoomIn);
      return true;
    case Action::TimelineZoomOut:
      zoom_ = std::min(zoom_ + 1, kTimelineZoomOut);
      return true;
    case Action::Close:
      if (prompt_.open()) {
        prompt_.Close();
        return true;
      }
      if (help_) {
        help_ = false;
        return true;
      }
      if (marked_ >= 0) {
        marked_ = -1;
        return true;
      }
      return false;
    default:
      return false;
  }
}

std::optional<std::uint64_t> Overlay::ClickAt(int x, int y, const Layout& layout,
                                              std::int64_t now_ns, std::uint64_t playhead) {
  poked_ns_ = now_ns;
  if (help_) {
    help_ = false;
    return std::nullopt;
  }
  if (palette_ && layout.palette.Contains(x, y)) {
    const int entry =
        (y - layout.palette.y) / layout.cell * 16 + (x - layout.palette.x) / layout.cell;
    marked_ = entry == marked_ ? -1 : entry;
    marked_ns_ = now_ns;
    return std::nullopt;
  }
  if (timeline_ && layout.palette_timeline.Contains(x, y))
    return TimelineFrameAt(layout.palette_timeline, playhead, kDemoFrames, x, y, zoom_);
  if (layout.timeline_hit.Contains(x, y)) {
    const Rect& bar = layout.timeline;
    const int at = std::clamp(x - bar.x, 0, bar.w - 1);
    return 1 + (kDemoFrames - 1) * static_cast<std::uint64_t>(at) /
                   static_cast<std::uint64_t>(std::max(1, bar.w - 1));
  }
  return std::nullopt;
}

int Overlay::BlinkingEntry(std::int64_t now_ns) const {
  if (marked_ < 0) return -1;
  return (now_ns - marked_ns_) / kBlinkNs % 2 == 0 ? marked_ : -1;
}

int Overlay::info_alpha(std::int64_t now_ns) const {
  if (pinned_) return 256;
  const std::int64_t t = now_ns - poked_ns_;
  if (t < kShowNs) return 256;
  if (t >= kShowNs + kFadeNs) return 0;
  return static_cast<int>(256 - (t - kShowNs) * 256 / kFadeNs);
}

const std::string& Overlay::Note(const TransportState& state, std::int64_t now_ns) const {
  static const std::string kNone;
  const bool said = !said_.empty() && (state.note.empty() || said_ns_ >= state.note_ns);
  const std::string& text = said ? said_ : state.note;
  const std::int64_t at = said ? said_ns_ : state.note_ns;
  return !text.empty() && now_ns - at < kShowNs ? text : kNone;
}

bool Overlay::Visible(const TransportState& state, std::int64_t now_ns) const {
  return info_alpha(now_ns) > 0 || palette_ || help_ || prompt_.open() || xray_ || timeline_ ||
         note_showing(state, now_ns);
}

bool Overlay::Animating(const TransportState& state, std::int64_t now_ns) const {
  // Until a little after the fade, so that the last drawing is the one without it.
  const bool fading = !pinned_ && now_ns - poked_ns_ < kShowNs + kFadeNs + 100'000'000;
  return fading || marked_ >= 0 || note_showing(state, now_ns) || state.seeking;
}

void Overlay::draw_info(Canvas& canvas, const Layout& layout, const TransportState& state,
                        std::int64_t now_ns, int alpha) const {
  const int s = layout.scale, m = 8 * s;
  const std::string& note_text = Note(state, now_ns);
  const bool note = !note_text.empty();
  const std::uint64_t frame = std::max<std::uint64_t>(state.position, 1);
  const std::string top = frame_text(frame), chapter = Chapters()[ChapterAt(frame)].name;
  std::string status = SpeedText(state.speed_index);
  if (state.paused) status += "  paused";
  if (state.seeking) status += "  seeking";
  status += loop_text(state.loop);
  std::size_t chars = std::max({top.size(), chapter.size(), status.size()});
  if (note) chars = std::max(chars, note_text.size());
  Rect box = layout.info;
  box.w = std::min(box.w, TextWidth(std::string(chars, ' '), s) + 2 * m);
  if (!note) box.h -= kGlyphHeight * s;
  canvas.Fill(box, Canvas::Faded(kPanel, alpha));
  int y = box.y + m / 2;
  const int x = box.x + m;
  line(canvas, layout, x, y, top, kInk, alpha);
  line(canvas, layout, x, y, chapter, kDim, alpha);
  line(canvas, layout, x, y, status, state.paused ? kAccent : kInk, alpha);
  if (note) line(canvas, layout, x, y, note_text, kAccent, 256);
}

void Overlay::draw_timeline(Canvas& canvas, const Layout& layout, const TransportState& state,
                            int alpha) const {
  const int s = layout.scale;
  const Rect& bar = layout.timeline;
  canvas.Fill(layout.timeline_hit, Canvas::Faded(kPanel, alpha));
  const auto x_of = [&](std::uint64_t frame) {
    return bar.x + static_cast<int>(static_cast<std::uint64_t>(bar.w - 1) * (frame - 1) /
                                    (kDemoFrames - 1));
  };
  const std::uint64_t frame = std::clamp<std::uint64_t>(state.position, 1, kDemoFrames);
  const int at = x_of(frame);
  canvas.Fill(bar, Canvas::Faded(kTrack, alpha));
  canvas.Fill({bar.x, bar.y, at - bar.x + 1, bar.h}, Canvas::Faded(kPlayed, alpha));
  for (const Chapter& c : Chapters()) {
    if (c.first > 1)
      canvas.Fill({x_of(c.first), bar.y - 3 * s, s, bar.h + 6 * s}, Canvas::Faded(kDim, alpha));
  }
  // The loop's span under the bar, its ends marked; only a start, a mark of its own.
  const LoopSpan& loop = state.loop;
  const int loop_y = bar.y + bar.h + 5 * s;
  if (loop.whole) canvas.Fill({bar.x, loop_y, bar.w, s}, Canvas::Faded(kLoop, alpha));
  if (loop.first != 0) {
    const int a = x_of(std::clamp<std::uint64_t>(loop.first, 1, kDemoFrames));
    const int b = loop.last != 0 ? x_of(std::clamp<std::uint64_t>(loop.last, 1, kDemoFrames)) : a;
    canvas.Fill({a, loop_y, b - a + s, 2 * s}, Canvas::Faded(kLoop, alpha));
    canvas.Fill({a, bar.y - 2 * s, s, loop_y - bar.y + 4 * s}, Canvas::Faded(kLoop, alpha));
    if (loop.last != 0)
      canvas.Fill({b, bar.y - 2 * s, s, loop_y - bar.y + 4 * s}, Canvas::Faded(kLoop, alpha));
  }
  canvas.Fill({at - s, bar.y - 4 * s, 3 * s, bar.h + 8 * s}, Canvas::Faded(kAccent, alpha));
}

void Overlay::draw_palette(Canvas& canvas, const Layout& layout, const Presented& picture,
                           const TransportState& state) const {
  const int s = layout.scale, m = 8 * s, c = layout.cell;
  const std::array<Rgba, 256> colours = ShownColours(picture.dac, -1);
  // The cells cover the grid whole: its backdrop shows only in the ring around them.
  canvas.Outline({layout.palette.x - s, layout.palette.y - s, layout.palette.w + 2 * s,
                  layout.palette.h + 2 * s},
                 s, kPanel);
  int hover = -1;
  if (pointer_ && layout.palette.Contains(pointer_x_, pointer_y_)) {
    hover = (pointer_y_ - layout.palette.y) / c * 16 + (pointer_x_ - layout.palette.x) / c;
  }
  // Each cell framed in the grid's lines, or brighter where its entry changed, its colour inside;
  // the marked one framed twice as wide in the accent.
  std::array<Rgba, 256> frames;
  for (int i = 0; i < 256; ++i)
    frames[static_cast<std::size_t>(i)] =
        picture.changed[static_cast<std::size_t>(i)] ? kInk : kGrid;
  canvas.Cells(layout.palette.x, layout.palette.y, c, 16, 256, s, colours.data(), frames.data());
  if (marked_ >= 0) {
    canvas.Outline({layout.palette.x + marked_ % 16 * c, layout.palette.y + marked_ / 16 * c, c, c},
                   2 * s, kAccent);
  }
  const TableHistory* history = picture.history;
  const std::uint64_t frame = picture.xray != nullptr ? picture.xray->frame : 0;
  if (history != nullptr && history->analysed() && frame >= 1 && frame <= history->frames()) {
    // The newest change of the last few frames, so that a range turning every other frame
    // stays outlined.
    std::uint64_t at = frame;
    while (at > 1 && frame - at < 8 && history->ops(at).empty())
      --at;
    DrawPaletteOps(canvas, layout.palette, c, history->ops(at), s);
  }
  if (hover >= 0)
    canvas.Outline({layout.palette.x + hover % 16 * c, layout.palette.y + hover / 16 * c, c, c}, s,
                   kAccent);

  canvas.Fill(layout.palette_text, kPanel);
  int y = layout.palette_text.y + m / 2;
  const int x = layout.palette_text.x + m / 2;
  char text[64];
  const int entry = hover >= 0 ? hover : marked_;
  if (entry >= 0) {
    const std::uint8_t* rgb = picture.dac + 3 * entry;
    std::snprintf(text, sizeof text, "entry %3d: %2d %2d %2d%s", entry, rgb[0], rgb[1], rgb[2],
                  entry == marked_ ? " marked" : "");
  } else {
    std::snprintf(text, sizeof text, "entry: point at the grid");
  }
  line(canvas, layout, x, y, text, kInk, 256);
  std::vector<std::string> lines;
  if (hover >= 0) {
    WrapWords(EntryReading(hover, picture.history, xray_frame(picture, state)),
              static_cast<std::size_t>(layout.text_chars), lines);
  } else {
    lines = PointerText(picture, state, layout.text_chars);
  }
  for (const std::string& text_line : lines)
    line(canvas, layout, x, y, text_line, kDim, 256);
}

std::vector<std::string> Overlay::PointerText(const Presented& picture, const TransportState& state,
                                              int chars) const {
  std::vector<std::string> lines;
  const Rect& p = picture.rect;
  if (!pointer_ || !p.Contains(pointer_x_, pointer_y_) || picture.indices == nullptr) return lines;
  const int px = (pointer_x_ - p.x) * picture.width / p.w;
  const int py = (pointer_y_ - p.y) * picture.height / p.h;
  const int entry = picture.indices[static_cast<std::size_t>(py) * picture.width + px];
  WrapWords("pixel " + std::to_string(px) + "," + std::to_string(py) + ", " +
                EntryReading(entry, picture.history, xray_frame(picture, state)),
            static_cast<std::size_t>(std::max(chars, 8)), lines);
  return lines;
}

void Overlay::draw_help(Canvas& canvas, const Layout& layout) const {
  const int s = layout.scale, m = 8 * s;
  canvas.Fill(layout.help, Rgba{0, 0, 0, 216});
  canvas.Outline(layout.help, s, kDim);
  int y = layout.help.y + m;
  const int x = layout.help.x + m;
  line(canvas, layout, x, y, "QUENTARIBOL keys (H, F1 or Esc closes this)", kAccent, 256);
  y += kGlyphHeight * s / 2;
  for (const HelpLine& help_line : HelpLines(left_out_)) {
    canvas.Text(x, y, help_line.keys, s, kInk);
    canvas.Text(x + 20 * kGlyphWidth * s, y, help_line.description, s, kDim);
    y += kGlyphHeight * s;
  }
  y += kGlyphHeight * s / 2;
  if (!save_place_.empty()) canvas.Text(x, y, save_place_, s, kInk);
}

void Overlay::draw_prompt(Canvas& canvas, const Layout& layout) const {
  const int s = layout.scale, m = 8 * s;
  canvas.Fill(layout.prompt, Rgba{0, 0, 0, 216});
  canvas.Outline(layout.prompt, s, kDim);
  int y = layout.prompt.y + m / 2;
  const int x = layout.prompt.x + m;
  const int after = canvas.Text(x, y, "go to: ", s, kDim);
  canvas.Text(canvas.Text(after, y, prompt_.text(), s, kInk), y, "_", s, kAccent);
  y += kGlyphHeight * s;
  if (!prompt_.refusal().empty()) {
    line(canvas, layout, x, y, prompt_.refusal(), kAccent, 256);
  } else {
    line(canvas, layout, x, y, "frame or m:ss.mmm; Enter goes, Esc closes", kDim, 256);
  }
}

std::vector<std::string> Overlay::XrayText(const Presented& picture,
                                           const TransportState& state) const {
  return XrayPanelText(xray_frame(picture, state), picture.xray, picture.history);
}

void Overlay::draw_xray(Canvas& canvas, const Layout& layout, const Presented& picture,
                        const TransportState& state) const {
  const std::uint64_t frame = xray_frame(picture, state);
  if (xray_ && picture.xray != nullptr) DrawChangedPixels(canvas, picture.rect, *picture.xray);
  if (timeline_ && picture.history != nullptr && picture.history->frames() > 0) {
    const Rect& strip = layout.palette_timeline;
    timeline_view_.Draw(canvas, strip, *picture.history, frame, layout.scale, zoom_);
    if (layout.band_below) {
      DrawTimelineMarks(canvas, strip, layout.timeline_gutter,
                        TimelineSpan::Around(frame, strip.w, picture.history->frames(), zoom_),
                        frame, picture.history->frames(), layout.scale);
    }
  }
  if (!xray_) return;
  std::vector<std::string> lines = XrayText(picture, state);
  if (layout.column_beside) {
    lines = Rewrapped(lines, static_cast<std::size_t>(layout.text_chars));
    // Without the palette view, the pixel under the pointer is read here.
    if (!palette_) {
      for (std::string& text : PointerText(picture, state, layout.text_chars))
        lines.push_back(std::move(text));
    }
  }
  DrawXrayPanel(canvas, layout.xray.x, layout.xray.y, lines, layout.scale);
}

void Overlay::Draw(Canvas& canvas, const Presented& picture, const TransportState& state,
                   std::int64_t now_ns) const {
  const Layout layout = LayoutOn(canvas.width, canvas.height, picture.rect);
  const int alpha = info_alpha(now_ns);
  draw_xray(canvas, layout, picture, state);
  if (palette_ && picture.dac != nullptr) draw_palette(canvas, layout, picture, state);
  if (alpha > 0) {
    draw_timeline(canvas, layout, state, alpha);
    draw_info(canvas, layout, state, now_ns, alpha);
  } else if (note_showing(state, now_ns)) {
    draw_info(canvas, layout, state, now_ns, 256);
  }
  if (help_) draw_help(canvas, layout);
  if (prompt_.open()) draw_prompt(canvas, layout);
}

}  // namespace player
