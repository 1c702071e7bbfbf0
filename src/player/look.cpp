// The looks' table and the shading of rows.
#include "player/look.h"

#include <algorithm>
#include <iterator>

namespace player {
namespace {

constexpr LookRow kLooks[] = {
    {"whole", "--integer-scale", Action::ToggleWholeMultiples, "Whole multiples",
     "the window shows each row of the picture a whole number of screen rows tall (the largest "
     "that fits), black around it",
     "With square pixels each column is a whole number of screen columns wide as well; at 4:3 "
     "the width follows from the height. A window smaller than the picture shows it as large as "
     "it fits.",
     &Look::whole_multiples},
    {"scanlines", nullptr, Action::ToggleScanlines, "Scanlines",
     "each row of the picture drawn as a bright row and a darker one, where it is at least two "
     "screen rows tall",
     "The darker rows are the lower half of each row's screen rows, at 5/8 of the brightness.",
     &Look::scanlines},
};

}  // namespace

std::span<const LookRow> Looks() {
  return kLooks;
}

const LookRow* LookFor(Action action) {
  for (const LookRow& row : kLooks) {
    if (row.action == action) return &row;
  }
  return nullptr;
}

Look Toggled(Look look, Action action) {
  if (const LookRow* row = LookFor(action)) look.*(row->on) ^= true;
  return look;
}

std::optional<Look> LookNamed(std::string_view words) {
  Look look;
  while (!words.empty()) {
    const std::size_t end = std::min(words.find(' '), words.size());
    const std::string_view word = words.substr(0, end);
    words.remove_prefix(std::min(end + 1, words.size()));
    if (word.empty() || word == kSharp) continue;
    const auto row = std::find_if(std::begin(kLooks), std::end(kLooks),
                                  [&](const LookRow& r) { return word == r.name; });
    if (row == std::end(kLooks)) return std::nullopt;
    look.*(row->on) = true;
  }
  return look;
}

std::vector<std::uint16_t> RowLevels(const Look& look, int source, int target) {
  std::vector<std::uint16_t> levels(static_cast<std::size_t>(std::max(target, 0)), kUnshaded);
  if (!look.scanlines || source <= 0 || target < 2 * source) return levels;
  // Row i's centre lies at (2i + 1) * source / (2 * target) source rows: in the lower half of
  // its row when the fraction is past one half (so three rows a source row are two bright, one
  // dark).
  const std::int64_t s = source, t = target;
  for (std::int64_t i = 0; i < t; ++i) {
    if (((2 * i + 1) * s) % (2 * t) > t) levels[static_cast<std::size_t>(i)] = kScanlineLevel;
  }
  return levels;
}

std::vector<ShadedRows> ShadedRuns(const Look& look, int source, int target) {
  const std::vector<std::uint16_t> levels = RowLevels(look, source, target);
  std::vector<ShadedRows> runs;
  for (int i = 0; i < target;) {
    const std::uint16_t level = levels[static_cast<std::size_t>(i)];
    const int first = i;
    while (i < target && levels[static_cast<std::size_t>(i)] == level)
      ++i;
    if (level != kUnshaded) runs.push_back({first, i - first, level});
  }
  return runs;
}

}  // namespace player
