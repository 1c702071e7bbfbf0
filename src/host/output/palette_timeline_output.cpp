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

// The whole run is 25481 columns, 42 MB of RGB. Its rows are bands two rows tall that change
// slowly from one entry to the next, so each row is filtered against the one above (the second
// row of an entry is all zeros then): libpng's choice among its five filters a row took two
// thirds of the time for a file of the same size. zlib's level 2 then takes 70 ms for 0.9 MB;
// level 6 twice that for 0.6 MB.
constexpr int kLevel = 2;

constexpr player::Rgba kMark{255, 255, 255, 255};
constexpr player::Rgba kName{220, 220, 220, 255};
constexpr int kNameRows[2] = {2, 20};

// The tables are kept a few columns at a time and then spread into the entries' rows, so that
// each entry's row grows by a run of bytes and the picture is never held whole.
constexpr std::size_t kPendingColumns = 64;

// The band: chapter marks and names, drawn in 32 bits and returned as RGB.
std::vector<std::uint8_t> draw_band(const std::vector<std::uint64_t>& frames) {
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
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(width) * kTimelineBandRows);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * kTimelineBandRows; ++i)
    std::memcpy(rgb.data() + 3 * i, band.data() + 4 * i, 3);
  return rgb;
}

}  // namespace

PaletteTimelineOutput::PaletteTimelineOutput(const std::string& path, FrameRange range,
                                             std::uint64_t every)
    : FileBackend(path, range), every_(std::max<std::uint64_t>(every, 1)) {}

void PaletteTimelineOutput::take(const vga::FrameView& frame) {
  if (!range().contains(frame.number) || (frame.number - range().first) % every_ != 0) return;
  frames_.push_back(frame.number);
  pending_.insert(pending_.end(), frame.dac, frame.dac + vga::kDacBytes);
  if (pending_.size() == kPendingColumns * vga::kDacBytes) spread();
}

void PaletteTimelineOutput::spread() {
  const std::size_t columns = pending_.size() / vga::kDacBytes;
  for (std::size_t entry = 0; entry < rows_.size(); ++entry) {
    std::vector<std::uint8_t>& row = rows_[entry];
    const std::size_t at = row.size();
    row.resize(at + 3 * columns);
    std::uint8_t* out = row.data() + at;
    const std::uint8_t* colour = pending_.data() + 3 * entry;
    for (std::size_t x = 0; x < columns; ++x, colour += vga::kDacBytes, out += 3) {
      for (int c = 0; c < 3; ++c)
        out[c] = Expand6To8(colour[c]);
    }
  }
  pending_.clear();
}

void PaletteTimelineOutput::finish() {
  spread();
  const std::vector<std::uint8_t> band = draw_band(frames_);
  const int width = static_cast<int>(frames_.size());
  std::vector<const std::uint8_t*> rows;
  rows.reserve(kTimelineHeight);
  for (int y = 0; y < kTimelineBandRows; ++y)
    rows.push_back(band.data() + 3 * static_cast<std::size_t>(width) * y);
  for (const std::vector<std::uint8_t>& row : rows_)
    rows.insert(rows.end(), kTimelineEntryRows, row.data());
  const std::vector<std::uint8_t> png =
      EncodeRgbPngRows(width, kTimelineHeight, rows.data(), kLevel, PngFilter::kUp);
  if (png.empty())
    fail({"cannot write " + path() + ": a picture of " + std::to_string(width) +
          " columns is too wide for a PNG"});
  write(png.data(), png.size());
}

}  // namespace host
