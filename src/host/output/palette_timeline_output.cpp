// --palette-timeline: the tables of the frames kept, drawn as columns under a band that marks
// where each chapter begins (a bright line down the band) with its name beside the mark, in two
// rows taking turns so that the names of short chapters do not run into each other.
#include "host/output/palette_timeline_output.h"

#include <algorithm>
#include <cstring>

#include "host/frame/frame_image.h"
#include "host/png/rgb_png.h"
#include "player/canvas.h"
#include "player/chapters.h"

namespace host {

namespace {

// The whole run is 25481 columns, 42 MB of RGB: zlib's level 9 takes 1.7 s over it for a file of
// 0.5 MB, level 1 a fifth of that time for 1 MB.
constexpr int kLevel = 1;

constexpr player::Rgba kMark{255, 255, 255, 255};
constexpr player::Rgba kName{220, 220, 220, 255};
constexpr int kNameRows[2] = {2, 20};

// The band: chapter marks and names, drawn in 32 bits and then taken as RGB.
void draw_band(const std::vector<std::uint64_t>& frames, std::vector<std::uint8_t>& rgb) {
  const int width = static_cast<int>(frames.size());
  std::vector<std::uint8_t> band(4 * static_cast<std::size_t>(width) * kTimelineBandRows, 0);
  player::Canvas canvas{
      band.data(), width, kTimelineBandRows, 4 * static_cast<std::ptrdiff_t>(width), 0, 1, 2,
      3,           false};
  canvas.Fill({0, 0, width, kTimelineBandRows}, {24, 24, 24, 255});
  const auto chapters = player::Chapters();
  // Where each chapter that the columns reach begins: the first column of its frames.
  std::vector<std::pair<int, std::size_t>> marks;
  for (int x = 0; x < width; ++x) {
    const std::size_t chapter = player::ChapterAt(frames[x]);
    if (marks.empty() || marks.back().second != chapter) marks.emplace_back(x, chapter);
  }
  for (std::size_t m = 0; m < marks.size(); ++m) {
    const int x = marks[m].first;
    canvas.Fill({x, 0, 1, kTimelineBandRows}, kMark);
    // A name stops short of the next name in its row.
    const int end = m + 2 < marks.size() ? marks[m + 2].first : width;
    std::string_view name = chapters[marks[m].second].name;
    const auto fits = static_cast<std::size_t>(std::max(0, end - x - 4) / player::kGlyphWidth);
    canvas.Text(x + 3, kNameRows[m % 2], name.substr(0, std::min(fits, name.size())), 1, kName);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * kTimelineBandRows; ++i)
    std::memcpy(rgb.data() + 3 * i, band.data() + 4 * i, 3);
}

}  // namespace

std::vector<std::uint8_t> DrawPaletteTimeline(const std::vector<std::uint64_t>& frames,
                                              const std::vector<std::uint8_t>& tables) {
  const std::size_t width = frames.size();
  std::vector<std::uint8_t> rgb(3 * width * kTimelineHeight);
  draw_band(frames, rgb);
  // A row at a time, each entry's first row written along the frames and its others copied.
  for (int entry = 0; entry < 256; ++entry) {
    const std::size_t y = kTimelineBandRows + kTimelineEntryRows * entry;
    std::uint8_t* row = rgb.data() + 3 * y * width;
    const std::uint8_t* colour = tables.data() + 3 * entry;
    for (std::size_t x = 0; x < width; ++x, colour += vga::kDacBytes) {
      for (int c = 0; c < 3; ++c)
        row[3 * x + c] = Expand6To8(colour[c]);
    }
    for (int r = 1; r < kTimelineEntryRows; ++r)
      std::memcpy(row + 3 * r * width, row, 3 * width);
  }
  return rgb;
}

PaletteTimelineOutput::PaletteTimelineOutput(const std::string& path, FrameRange range,
                                             std::uint64_t every)
    : FileBackend(path, range), every_(std::max<std::uint64_t>(every, 1)) {}

void PaletteTimelineOutput::take(const vga::FrameView& frame) {
  if (!range().contains(frame.number) || (frame.number - range().first) % every_ != 0) return;
  frames_.push_back(frame.number);
  tables_.insert(tables_.end(), frame.dac, frame.dac + vga::kDacBytes);
}

void PaletteTimelineOutput::finish() {
  const std::vector<std::uint8_t> rgb = DrawPaletteTimeline(frames_, tables_);
  const int width = static_cast<int>(frames_.size());
  const std::vector<std::uint8_t> png =
      EncodeRgbPng(width, kTimelineHeight, rgb.data(), 3 * static_cast<std::size_t>(width), kLevel);
  if (png.empty())
    fail({"cannot write " + path() + ": a picture of " + std::to_string(width) +
          " columns is too wide for a PNG"});
  write(png.data(), png.size());
}

}  // namespace host
