// The timeline picture: the band's marks and numbers drawn in 32 bits, then the columns.
#include "host/xray_tool/timeline.h"

#include <cmath>
#include <cstring>
#include <string>

#include "player/canvas.h"

namespace host {

void XrayTimeline::Add(std::uint64_t frame, const xray::IndexedFrame& indexed) {
  if ((frame - 1) % every_ != 0) return;
  times_.push_back(indexed.time_s);
  tables_.insert(tables_.end(), indexed.table.begin(), indexed.table.end());
}

std::vector<std::uint8_t> XrayTimeline::Draw() const {
  const int w = width();
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(w) * kXrayTimelineHeight);
  std::vector<std::uint8_t> band(4 * static_cast<std::size_t>(w) * kXrayBandRows, 0);
  player::Canvas canvas{band.data(), w, kXrayBandRows, 4 * static_cast<std::ptrdiff_t>(w), 0, 1,
                        2,           3, false};
  canvas.Fill({0, 0, w, kXrayBandRows}, {24, 24, 24, 255});
  // A mark at the first column of each whole second, its number beside it where it fits.
  long long second = -1;
  int free_from = 0;
  for (int x = 0; x < w; ++x) {
    const auto s = static_cast<long long>(std::floor(times_[x]));
    if (s == second) continue;
    second = s;
    canvas.Fill({x, 0, 1, kXrayBandRows}, {255, 255, 255, 255});
    const std::string name = std::to_string(s) + " s";
    if (x >= free_from) free_from = canvas.Text(x + 3, 2, name, 1, {220, 220, 220, 255}) + 4;
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * kXrayBandRows; ++i)
    std::memcpy(rgb.data() + 3 * i, band.data() + 4 * i, 3);
  for (int entry = 0; entry < xray::kIndexedEntries; ++entry) {
    std::uint8_t* row =
        rgb.data() + 3 * static_cast<std::size_t>(w) * (kXrayBandRows + kXrayEntryRows * entry);
    for (int x = 0; x < w; ++x)
      std::memcpy(row + 3 * x, tables_.data() + 768 * static_cast<std::size_t>(x) + 3 * entry, 3);
    for (int r = 1; r < kXrayEntryRows; ++r)
      std::memcpy(row + 3 * r * static_cast<std::size_t>(w), row, 3 * static_cast<std::size_t>(w));
  }
  return rgb;
}

}  // namespace host
