// Grouping a chapter's changes into lines. Each operation's shape (kind, range, shift) is a key
// with the frames it occurred in. Sets that are undone by the next set of the same range are
// flashes; a one-entry set at the entry a rotation wraps into, in frames of that rotation, is
// what feeds it. Keys of nearly the same frames make one line, and two lines whose rotations are
// each other's reverse and take turns make one line that swaps.
#include "xray/grouping.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace xray {

namespace {

std::string range_words(int first, int last) {
  return last == first ? std::to_string(first)
                       : std::to_string(first) + "\u2013" + std::to_string(last);
}

std::string every(int cadence) {
  return cadence == 1 ? "every frame" : "every " + std::to_string(cadence) + " frames";
}

std::string times(int n) {
  return n == 1 ? "once" : std::to_string(n) + " times";
}

// The most common gap between the frames (0 for a single frame).
int cadence_of(const std::vector<std::uint64_t>& frames) {
  std::map<std::uint64_t, int> gaps;
  for (std::size_t i = 1; i < frames.size(); ++i)
    ++gaps[frames[i] - frames[i - 1]];
  int best = 0, count = 0;
  for (const auto& [gap, n] : gaps) {
    if (n > count) best = static_cast<int>(gap), count = n;
  }
  return best;
}

struct Part {
  std::vector<Op> shapes;
  std::vector<std::string> words;
  std::vector<std::uint64_t> frames;
};

bool reverses(const Part& a, const Part& b) {
  if (a.shapes.size() != b.shapes.size()) return false;
  for (std::size_t i = 0; i < a.shapes.size(); ++i) {
    const Op& x = a.shapes[i];
    const Op& y = b.shapes[i];
    if (x.kind != OpKind::kRotate || !y.SameShape({OpKind::kRotate, x.first, x.last, -x.by, {}}))
      return false;
  }
  return true;
}

// Whether two keys' frames are nearly the same: nine in ten of all the frames of either are in
// both.
bool together(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  std::size_t both = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] == b[j]) {
      ++both, ++i, ++j;
    } else if (a[i] < b[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  return 10 * both >= 9 * (a.size() + b.size() - both);
}

// The most common length of a run of frames at the cadence.
int run_length(const std::vector<std::uint64_t>& frames, int cadence) {
  std::map<int, int> lengths;
  int run = 1;
  for (std::size_t i = 1; i <= frames.size(); ++i) {
    if (i < frames.size() && frames[i] - frames[i - 1] == static_cast<std::uint64_t>(cadence)) {
      ++run;
    } else {
      ++lengths[run];
      run = 1;
    }
  }
  int best = 0, count = 0;
  for (const auto& [length, n] : lengths) {
    if (n > count) best = length, count = n;
  }
  return best;
}

GroupedLine line_of(const std::string& text, const std::vector<std::uint64_t>& frames,
                    int cadence) {
  return {text, frames.front(), frames.back(), static_cast<int>(frames.size()), cadence};
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& w : words)
    text += (text.empty() ? "" : " and ") + w;
  return text;
}

using Keys = std::vector<Grouper::Key>;

std::vector<std::uint64_t> frames_of(const Grouper::Key& key) {
  std::vector<std::uint64_t> frames;
  for (const Grouper::Occurrence& o : key.seen) {
    if (frames.empty() || frames.back() != o.frame) frames.push_back(o.frame);
  }
  return frames;
}

// Flashes: the occurrences go in pairs, one lighting the range and the next putting back what it
// held before; the last may stay lit into the next chapter.
void add_flashes(const Keys& keys, std::vector<bool>& used, std::vector<GroupedLine>& lines) {
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const Grouper::Key& key = keys[k];
    if (key.shape.kind != OpKind::kSet || key.seen.size() < 2) continue;
    bool pairs = true;
    std::vector<std::uint64_t> lengths, ons;
    for (std::size_t i = 0; i < key.seen.size() && pairs; i += 2) {
      pairs = i + 1 == key.seen.size() || key.seen[i + 1].values == key.seen[i].before;
      ons.push_back(key.seen[i].frame);
      if (i + 1 < key.seen.size()) lengths.push_back(key.seen[i + 1].frame - key.seen[i].frame);
    }
    if (!pairs) continue;
    used[k] = true;
    const auto [shortest, longest] = std::minmax_element(lengths.begin(), lengths.end());
    const std::string range = range_words(key.shape.first, key.shape.last);
    std::string text =
        (key.shape.first == key.shape.last ? "entry " : "entries ") + range + " flash for ";
    text +=
        *shortest == *longest
            ? (*shortest == 1 ? std::string("one frame") : std::to_string(*shortest) + " frames")
            : std::to_string(*shortest) + " to " + std::to_string(*longest) + " frames";
    text += ", " + times(static_cast<int>(ons.size()));
    lines.push_back(line_of(text, ons, cadence_of(ons)));
  }
}

// Feeds: a one-entry set at a rotation's wrap, only in frames where the rotation runs; the words
// each rotation adds for the set it takes in.
std::vector<std::string> feeds_of(const Keys& keys, std::vector<bool>& used) {
  std::vector<std::string> feeds(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const Grouper::Key& key = keys[k];
    if (used[k] || key.shape.kind != OpKind::kSet || key.shape.first != key.shape.last) continue;
    const std::vector<std::uint64_t> frames = frames_of(key);
    for (std::size_t r = 0; r < keys.size(); ++r) {
      const Op& turn = keys[r].shape;
      if (turn.kind != OpKind::kRotate) continue;
      const int wrap = turn.by < 0 ? turn.last : turn.first;
      if (wrap != key.shape.first) continue;
      const std::vector<std::uint64_t> turns = frames_of(keys[r]);
      if (!std::includes(turns.begin(), turns.end(), frames.begin(), frames.end())) continue;
      feeds[r] = ", fed at " + std::to_string(wrap);
      used[k] = true;
      break;
    }
  }
  return feeds;
}

// Keys of (nearly) the same frames make one part: a step that some frames do not need, as its
// entries have reached their target, still goes with the rotation beside it.
std::vector<Part> parts_of(const Keys& keys, const std::vector<bool>& used,
                           const std::vector<std::string>& feeds) {
  std::vector<Part> parts;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (used[k]) continue;
    const std::vector<std::uint64_t> frames = frames_of(keys[k]);
    auto part = std::find_if(parts.begin(), parts.end(),
                             [&](const Part& p) { return together(p.frames, frames); });
    if (part == parts.end()) {
      part = parts.insert(parts.end(), Part{{}, {}, frames});
    } else {
      std::vector<std::uint64_t> all;
      std::set_union(part->frames.begin(), part->frames.end(), frames.begin(), frames.end(),
                     std::back_inserter(all));
      part->frames = std::move(all);
    }
    part->shapes.push_back(keys[k].shape);
    part->words.push_back(Words(keys[k].shape) + feeds[k]);
  }
  return parts;
}

// A line a part, with its cadence and count; two parts that turn the same ranges opposite ways
// in turn make one line that says how often they swap.
void add_parts(const std::vector<Part>& parts, std::vector<GroupedLine>& lines) {
  std::vector<bool> merged(parts.size(), false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (merged[i]) continue;
    const Part& part = parts[i];
    const int cadence = cadence_of(part.frames);
    std::string text = joined(part.words);
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      if (merged[j] || !reverses(part, parts[j])) continue;
      std::vector<std::uint64_t> all;
      std::merge(part.frames.begin(), part.frames.end(), parts[j].frames.begin(),
                 parts[j].frames.end(), std::back_inserter(all));
      const int both = cadence_of(all);
      // Each direction lasts a run of the part's frames at the cadence of the two.
      const int run = run_length(part.frames, both);
      if (run < 2) continue;
      const int period = run * both;
      text += ", " + every(both) + "; they swap every " + std::to_string(period) + " frames, " +
              times(static_cast<int>(all.size()));
      lines.push_back(line_of(text, all, both));
      merged[j] = merged[i] = true;
      break;
    }
    if (merged[i]) continue;
    if (part.frames.size() == 1) {
      text += ", once";
    } else {
      text += ", " + every(cadence) + ", " + times(static_cast<int>(part.frames.size()));
    }
    lines.push_back(line_of(text, part.frames, cadence));
  }
}

}  // namespace

std::string Words(const Op& op) {
  const std::string range = range_words(op.first, op.last);
  switch (op.kind) {
    case OpKind::kRotate:
      return range + (op.by < 0 ? " turn down " : " turn up ") + std::to_string(std::abs(op.by));
    case OpKind::kStep:
      return range + " step";
    case OpKind::kSet:
      break;
  }
  return range + " set";
}

Grouper::Grouper(std::span<const std::uint64_t> chapter_firsts)
    : firsts_(chapter_firsts.begin(), chapter_firsts.end()) {}

void Grouper::Add(const FrameChange& change, const Table& before) {
  const std::uint64_t made_in = change.frame > 1 ? change.frame - 1 : change.frame;
  while (chapter_ + 1 < firsts_.size() && made_in >= firsts_[chapter_ + 1]) {
    if (started_) close();
    ++chapter_;
  }
  if (!started_) {
    open_ = {firsts_.empty() ? made_in : firsts_[chapter_], made_in, {}};
    started_ = true;
  }
  open_.last = made_in;
  Table table = before;
  for (const Op& op : change.ops) {
    const Op shape{op.kind, op.first, op.last, op.by, {}};
    auto key = std::find_if(open_.keys.begin(), open_.keys.end(),
                            [&](const Key& k) { return k.shape.SameShape(shape); });
    if (key == open_.keys.end()) key = open_.keys.insert(open_.keys.end(), Key{shape, {}});
    Occurrence seen{change.frame, {}, {}};
    if (op.kind == OpKind::kSet) {
      seen.values = op.values;
      seen.before.assign(table.begin() + 3 * op.first, table.begin() + 3 * (op.last + 1));
    }
    key->seen.push_back(std::move(seen));
    Apply({op}, table);
  }
}

void Grouper::close() {
  ChapterLines chapter{open_.first, open_.last, {}};
  started_ = false;
  std::vector<bool> used(open_.keys.size(), false);
  add_flashes(open_.keys, used, chapter.lines);
  const std::vector<std::string> feeds = feeds_of(open_.keys, used);
  add_parts(parts_of(open_.keys, used, feeds), chapter.lines);
  std::stable_sort(chapter.lines.begin(), chapter.lines.end(),
                   [](const GroupedLine& a, const GroupedLine& b) { return a.first < b.first; });
  done_.push_back(std::move(chapter));
}

std::vector<ChapterLines> Grouper::Finish() {
  if (started_) close();
  return std::move(done_);
}

}  // namespace xray
