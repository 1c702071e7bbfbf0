// Chapters found from the readings, and the frames of an animation as time.
#include "xray/found_chapters.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

namespace xray {

namespace {

// What makes an operation one for chapters: a rotation by its range, steps and sets by kind.
using Key = std::tuple<OpKind, int, int>;

Key key_of(const Op& op) {
  if (op.kind == OpKind::kRotate) return {op.kind, op.first, op.last};
  return {op.kind, 0, 0};
}

struct Active {
  std::uint64_t first = 0, last = 0;
  int frames = 0;
};

std::string seconds_words(double s) {
  char text[32];
  std::snprintf(text, sizeof text, s < 10 ? "%.2g s" : "%.0f s", s);
  return text;
}

}  // namespace

std::vector<std::uint64_t> FoundChapters(const OpsList& ops) {
  std::map<Key, Active> active;
  for (std::size_t i = 1; i < ops.size(); ++i) {
    const std::uint64_t frame = i + 1;
    std::vector<Key> keys;
    for (const Op& op : ops[i])
      keys.push_back(key_of(op));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const Key& key : keys) {
      Active& a = active[key];
      if (a.frames++ == 0) a.first = frame;
      a.last = frame;
    }
  }
  // The change frame N shows belongs to the chapter of frame N - 1 (see Grouper::Add).
  std::vector<std::uint64_t> bounds;
  for (const auto& [key, a] : active) {
    if (a.frames < kChapterLeast || 2 * static_cast<std::uint64_t>(a.frames) < a.last - a.first + 1)
      continue;
    if (a.first - 1 > 1) bounds.push_back(a.first - 1);
    if (a.last < ops.size()) bounds.push_back(a.last);
  }
  std::sort(bounds.begin(), bounds.end());
  std::vector<std::uint64_t> firsts{1};
  for (const std::uint64_t b : bounds) {
    if (b >= firsts.back() + kChapterLeast) firsts.push_back(b);
  }
  return firsts;
}

double FrameClock::At(std::uint64_t frame) const {
  if (starts.empty() || frame == 0) return 0;
  return starts[static_cast<std::size_t>(std::min<std::uint64_t>(frame - 1, starts.size() - 1))];
}

double FrameClock::Span(std::uint64_t n, std::uint64_t first, std::uint64_t last) const {
  // The mean time from one of the frames to the next; one frame's own duration alone.
  const double whole = last > first ? At(last) - At(first) : At(first + 1) - At(first);
  return whole * static_cast<double>(n) / static_cast<double>(last > first ? last - first : 1);
}

bool FrameClock::Varies() const {
  for (std::size_t i = 2; i < starts.size(); ++i) {
    const double a = starts[i] - starts[i - 1], b = starts[1] - starts[0];
    if (a > b * 1.001 + 1e-9 || a < b * 0.999 - 1e-9) return true;
  }
  return false;
}

LineTimes TimesOf(const GroupedLine& line, const FrameClock& clock) {
  LineTimes t;
  t.first_s = clock.At(line.first);
  t.last_s = clock.At(line.last);
  t.cadence_s = clock.Span(static_cast<std::uint64_t>(line.cadence), line.first, line.last);
  t.period_s = clock.Span(static_cast<std::uint64_t>(line.period), line.first, line.last);
  return t;
}

std::string TimedText(const GroupedLine& line, const FrameClock& clock) {
  const std::string& text = line.text;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 6, "every ") != 0) {
      out += text[i++];
      continue;
    }
    std::size_t j = i + 6, k = j;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
      ++k;
    std::uint64_t n = 0;
    if (k > j && text.compare(k, 7, " frames") == 0) {
      n = std::stoull(text.substr(j, k - j));
      k += 7;
    } else if (k == j && text.compare(j, 5, "frame") == 0) {
      n = 1;
      k = j + 5;
    } else {
      out += text[i++];
      continue;
    }
    out += text.substr(i, k - i) + " (" + seconds_words(clock.Span(n, line.first, line.last)) + ")";
    i = k;
  }
  return out;
}

}  // namespace xray
