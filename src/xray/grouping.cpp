// Grouping a chapter's changes into lines (see grouping.h for the order of the readings).
#include "xray/grouping.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <map>

namespace xray {

namespace {

constexpr int kEntries = 256;
// Frames without a step that still leave a fade running (a fade at every other frame pauses
// one frame at a time).
constexpr std::uint64_t kFadeGap = 3;

using Entries = std::bitset<kEntries>;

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

std::string frames_words(std::uint64_t n) {
  return n == 1 ? "1 frame" : std::to_string(n) + " frames";
}

std::vector<bool> as_vector(const Entries& entries) {
  std::vector<bool> out(kEntries);
  for (int i = 0; i < kEntries; ++i)
    out[i] = entries[i];
  return out;
}

std::string entry_words(const Entries& entries) {
  return EntryWords(as_vector(entries));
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

// Whether more than half the gaps between the frames are the cadence.
bool keeps_rhythm(const std::vector<std::uint64_t>& frames, int cadence) {
  std::size_t regular = 0;
  for (std::size_t i = 1; i < frames.size(); ++i)
    regular += frames[i] - frames[i - 1] == static_cast<std::uint64_t>(cadence);
  return frames.size() > 1 && 2 * regular > frames.size() - 1;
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

// Whether two sorted lists of frames are nearly the same: nine in ten of all the frames of
// either are in both.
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

std::string joined(const std::vector<std::string>& words, const char* with = " and ") {
  std::string text;
  for (const std::string& w : words)
    text += (text.empty() ? "" : with) + w;
  return text;
}

Entries changed_entries(const Table& a, const Table& b) {
  Entries out;
  for (int i = 0; i < kEntries; ++i)
    out[i] = std::memcmp(&a[3 * i], &b[3 * i], 3) != 0;
  return out;
}

bool same_on(const Table& a, const Table& b, const Entries& entries) {
  for (int i = 0; i < kEntries; ++i) {
    if (entries[i] && std::memcmp(&a[3 * i], &b[3 * i], 3) != 0) return false;
  }
  return true;
}

using Changed = Grouper::Changed;
using Open = Grouper::Open;

// The chapter's changed frames in order, each with its tables made again from the operations.
class Walk {
 public:
  explicit Walk(const Open& open) : open_(open) {}
  std::size_t index() const { return i_ - 1; }
  bool Next(Changed& c) {
    if (i_ == open_.frames.size()) return false;
    if (start_ < open_.starts.size() && open_.starts[start_].first == i_) {
      table_ = open_.starts[start_++].second;
    }
    c.frame = open_.frames[i_];
    c.ops = open_.ops[i_];
    c.before = table_;
    Apply(c.ops, table_);
    c.after = table_;
    ++i_;
    return true;
  }

 private:
  const Open& open_;
  std::size_t i_ = 0, start_ = 0;
  Table table_{};
};

// --- The chapter's ranges over equal entries at their edges ------------------------------------

using Shape = std::vector<std::array<int, 4>>;

Shape shape_of(const Ops& ops) {
  Shape shape;
  for (const Op& op : ops)
    shape.push_back({static_cast<int>(op.kind), op.first, op.last, op.by});
  return shape;
}

// The entries an operation of the kind covers.
Entries covered(const Ops& ops, OpKind kind) {
  Entries out;
  for (const Op& op : ops) {
    for (int e = op.first; e <= op.last && op.kind == kind; ++e)
      out[e] = true;
  }
  return out;
}

// Whether a reading claims nothing the frame's own does not: no entry turned that it does not
// turn, none stepped that it does not step or turn.
bool within(const Ops& again, const Ops& own) {
  const Entries turned = covered(own, OpKind::kRotate);
  const Entries stepped = covered(own, OpKind::kStep) | turned;
  return (covered(again, OpKind::kRotate) & ~turned).none() &&
         (covered(again, OpKind::kStep) & ~stepped).none();
}

// A frame read with ranges the chapter rarely shows is read again with the ranges it shows
// most, where those rebuild it with no more entries set and claim no change the frame's own
// reading does not: the tie rule of the analyser's kept ranges, over the chapter rather than
// the frame before.
void prefer_common_ranges(Open& open, std::vector<Reread>& reread) {
  std::map<Shape, int> counts;
  std::map<Shape, Ops> examples;
  for (std::size_t i = 0; i < open.ops.size(); ++i) {
    const Shape s = shape_of(open.ops[i]);
    if (++counts[s] == 1) examples[s] = open.ops[i];
  }
  std::vector<std::pair<int, const Shape*>> common;
  for (const auto& [shape, n] : counts)
    common.push_back({n, &shape});
  std::stable_sort(common.begin(), common.end(),
                   [](const auto& x, const auto& y) { return x.first > y.first; });
  Ops again;
  Walk walk(open);
  for (Changed c; walk.Next(c);) {
    const int n = counts[shape_of(c.ops)];
    const int set = CostOf(c.ops).set_entries;
    for (const auto& [m, shape] : common) {
      if (m < 8 * n) break;
      if (!DescribeWith(examples[*shape], c.before, c.after, again)) continue;
      if (CostOf(again).set_entries > set || !within(again, c.ops)) continue;
      open.ops.Set(walk.index(), again);
      reread.push_back({c.frame, again});
      break;
    }
  }
}

// --- Flashes -------------------------------------------------------------------------------------

// The entries a frame's sets change, and those its other operations cover.
Entries set_entries(const Changed& c) {
  return changed_entries(c.before, c.after) & covered(c.ops, OpKind::kSet);
}

Entries other_entries(const Ops& ops) {
  return covered(ops, OpKind::kRotate) | covered(ops, OpKind::kStep);
}

void drop_sets(Changed& c) {
  std::erase_if(c.ops, [](const Op& op) { return op.kind == OpKind::kSet; });
}

// A frame whose sets the next frame puts back, on entries no other operation of either frame
// covers: those sets are the flash, and the frames' other operations (a rotation, a fade of
// other entries) are read as if it were not there. Flashes of one chapter make one line, their
// entries the ones every flash lights and those that some do.
void add_flashes(Open& open, std::vector<bool>& used, std::vector<GroupedLine>& lines) {
  std::vector<std::uint64_t> ons;
  std::vector<Entries> lit;
  Walk walk(open);
  Changed on, off;
  bool have_on = walk.Next(on);
  while (have_on && walk.Next(off)) {
    const std::size_t i = walk.index() - 1;
    const Entries lights = set_entries(on);
    const Entries others = other_entries(on.ops) | other_entries(off.ops);
    if (off.frame != on.frame + 1 || lights.none() || (lights & others).any() ||
        (set_entries(off) & ~lights).any() || !same_on(off.after, on.before, lights)) {
      std::swap(on, off);
      continue;
    }
    drop_sets(on), drop_sets(off);
    open.ops.Set(i, on.ops), open.ops.Set(i + 1, off.ops);
    used[i] = on.ops.empty();
    used[i + 1] = off.ops.empty();
    ons.push_back(on.frame);
    lit.push_back(lights);
    // The frame that puts the flash back lights none.
    have_on = walk.Next(on);
  }
  if (ons.empty()) return;
  Entries every_time, some_times;
  every_time.set();
  for (const Entries& e : lit)
    every_time &= e, some_times |= e;
  const Entries extra = some_times & ~every_time;
  GroupedLine line;
  line.kind = LineKind::kFlash;
  line.entries = entry_words(some_times);
  line.what = entry_words(every_time) + (every_time.count() == 1 ? " flashes" : " flash");
  line.count = static_cast<int>(ons.size());
  line.cadence = cadence_of(ons);
  line.text = line.what + " for one frame, " +
              (keeps_rhythm(ons, line.cadence) ? every(line.cadence) + ", " : "") +
              times(line.count);
  if (extra.any()) {
    int with = 0;
    for (const Entries& e : lit)
      with += (e & extra).any();
    line.text += ", " + entry_words(extra) + " with them " + times(with);
  }
  line.first = ons.front(), line.last = ons.back() + 1;
  line.times = line.count;
  line.at = ons;
  lines.push_back(std::move(line));
}

// --- Fades ---------------------------------------------------------------------------------------

struct Segment {
  std::uint64_t first = 0, last = 0;
  Entries moved;
  Table from{}, to{};
  // The direction of each component, followed through the rotations of the fade's frames so
  // that a colour turning while it fades keeps its own (0: not moved yet).
  std::array<std::int8_t, 3 * kEntries> direction{};
  std::array<std::uint8_t, kEntries> slot{};
  std::uint64_t span() const { return last - first + 1; }
};

std::string colour_name(const std::uint8_t* c) {
  if (c[0] == c[1] && c[1] == c[2]) {
    if (c[0] == 0) return "black";
    if (c[0] == 63) return "white";
    return "grey " + std::to_string(c[0]);
  }
  return "RGB " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]);
}

// The one colour every moved entry holds, or "".
std::string one_colour(const Table& table, const Entries& entries) {
  const std::uint8_t* colour = nullptr;
  for (int i = 0; i < kEntries; ++i) {
    if (!entries[i]) continue;
    if (colour == nullptr) {
      colour = &table[3 * i];
    } else if (std::memcmp(colour, &table[3 * i], 3) != 0) {
      return "";
    }
  }
  return colour == nullptr ? "" : colour_name(colour);
}

// Each frame's steps, with the entries they move; a fade runs while its steps keep their
// directions and come no more than kFadeGap frames apart.
std::vector<Segment> segments_of(const Open& chapter, const std::vector<bool>& used) {
  std::vector<Segment> out;
  bool open = false;
  Walk walk(chapter);
  for (Changed c; walk.Next(c);) {
    if (used[walk.index()]) continue;
    Table table = c.before;
    Entries moved;
    std::array<std::int8_t, 3 * kEntries> dir{};
    std::vector<const Op*> turns;
    for (const Op& op : c.ops) {
      if (op.kind == OpKind::kRotate) turns.push_back(&op);
      if (op.kind == OpKind::kStep) {
        for (int e = op.first; e <= op.last; ++e) {
          for (int k = 0; k < 3; ++k) {
            const int d = int{op.values[3 * (e - op.first) + k]} - int{table[3 * e + k]};
            if (d != 0) moved[e] = true, dir[3 * e + k] = static_cast<std::int8_t>(d);
          }
        }
      }
      Apply({op}, table);
    }
    if (moved.none()) continue;
    Segment* s = open ? &out.back() : nullptr;
    if (s != nullptr) {
      // The slots move with this frame's rotations before its steps are read.
      for (const Op* turn : turns) {
        std::array<std::uint8_t, kEntries> old = s->slot;
        const int n = turn->width();
        for (int e = turn->first; e <= turn->last; ++e)
          s->slot[e] = old[turn->first + ((e - turn->first - turn->by) % n + n) % n];
      }
      bool turned = c.frame - s->last > kFadeGap;
      for (int e = 0; e < kEntries && !turned; ++e) {
        for (int k = 0; k < 3; ++k) {
          const std::int8_t was = s->direction[3 * s->slot[e] + k];
          if (dir[3 * e + k] != 0 && was != 0 && (was > 0) != (dir[3 * e + k] > 0)) turned = true;
        }
      }
      if (turned) s = nullptr;
    }
    if (s == nullptr) {
      s = &out.emplace_back();
      s->first = c.frame;
      s->from = c.before;
      for (int e = 0; e < kEntries; ++e)
        s->slot[e] = static_cast<std::uint8_t>(e);
      open = true;
    }
    for (int e = 0; e < kEntries; ++e) {
      for (int k = 0; k < 3; ++k) {
        if (dir[3 * e + k] != 0) s->direction[3 * s->slot[e] + k] = dir[3 * e + k];
      }
    }
    s->moved |= moved;
    s->last = c.frame;
    s->to = c.after;
  }
  return out;
}

// What a fade goes to: one colour, else a table the chapter showed before (at the start of a
// fade or at the end of one), else colours of its own.
struct Named {
  std::string words;   // "to white", "toward the table of frame 18831", "to new colours"
  std::string target;  // "white", "the table of frame 18831", "new colours"
  std::uint64_t seen = 0;
};

Named target_of(const std::vector<Segment>& segments, std::size_t i, std::uint64_t chapter_first) {
  const Segment& s = segments[i];
  const std::string colour = one_colour(s.to, s.moved);
  if (!colour.empty()) return {"to " + colour, colour, 0};
  for (std::size_t j = 0; j <= i; ++j) {
    const Segment& earlier = segments[j];
    std::uint64_t frame = earlier.first > chapter_first ? earlier.first - 1 : earlier.first;
    if (same_on(earlier.from, s.to, s.moved)) {
      const std::string t = "the table of frame " + std::to_string(frame);
      return {"toward " + t, t, frame};
    }
    if (j < i && same_on(earlier.to, s.to, s.moved)) {
      const std::string t = "the table of frame " + std::to_string(earlier.last);
      return {"toward " + t, t, earlier.last};
    }
  }
  return {"to new colours", "new colours", s.last};
}

// "fades in from black to white" / "fade toward the table of frame 18831".
std::string fade_words(const Segment& s, const Named& to) {
  const bool one = s.moved.count() == 1;
  const std::string from = one_colour(s.from, s.moved);
  if (from == "black" && to.target != "black")
    return std::string(one ? "fades" : "fade") + " in from black " + to.words;
  return std::string(one ? "fades " : "fade ") + to.words;
}

GroupedLine fade_line(LineKind kind, const std::vector<Segment>& segments, std::size_t from,
                      std::size_t to) {
  GroupedLine line;
  line.kind = kind;
  Entries all;
  std::vector<std::uint64_t> firsts;
  for (std::size_t i = from; i < to; ++i)
    all |= segments[i].moved, firsts.push_back(segments[i].first);
  line.entries = entry_words(all);
  line.what = line.entries + (all.count() == 1 ? " fades" : " fade");
  line.first = segments[from].first;
  line.last = segments[to - 1].last;
  line.count = static_cast<int>(to - from);
  line.times = line.count;
  line.cadence = cadence_of(firsts);
  return line;
}

// Whether two fades move mostly the same entries (a fade's first run may find some of them
// at its target already).
bool alike(const Segment& a, const Segment& b) {
  return 2 * (a.moved & b.moved).count() >= (a.moved | b.moved).count();
}

bool same_target(const Segment& a, const Segment& b) {
  return same_on(a.to, b.to, a.moved & b.moved);
}

// Fades that turn round between two tables: at least three in a row on the same entries, each
// toward the table the one before it started from.
std::size_t add_turn_round(const std::vector<Segment>& segments, std::size_t i,
                           std::vector<GroupedLine>& lines) {
  std::size_t j = i + 1;
  while (j < segments.size() && segments[j].first - segments[j - 1].last <= kFadeGap &&
         alike(segments[j], segments[i]) && !same_target(segments[j], segments[j - 1]) &&
         (j < i + 2 || same_target(segments[j], segments[j - 2])))
    ++j;
  if (j - i < 3) return i;
  GroupedLine line = fade_line(LineKind::kTurnRound, segments, i, j);
  line.period = line.cadence;
  const std::string a = "the table of frame " + std::to_string(segments[i].last);
  const std::string b = "the table of frame " + std::to_string(segments[i + 1].last);
  line.target = a + ", " + b;
  const std::string from = one_colour(segments[i].from, segments[i].moved);
  line.text = line.entries + " fade" + (from == "black" ? " in from black" : "") + " toward " + a +
              ", then " + b + ", turning round " + every(line.period) + ", " + times(line.count);
  // A last fade of the same entries that the chapter's end cuts short goes with them.
  if (j + 1 == segments.size() && alike(segments[j], segments[i]) &&
      segments[j].first - segments[j - 1].last <= kFadeGap &&
      segments[j].span() < static_cast<std::uint64_t>(line.period)) {
    line.text += ", and " + frames_words(segments[j].span()) + " of one more";
    line.last = segments[j].last;
    ++j;
  }
  lines.push_back(std::move(line));
  return j;
}

// Fades out and back on the same entries that recur at a period: at least two pairs.
std::size_t add_bursts(const std::vector<Segment>& segments, const std::vector<Named>& names,
                       std::size_t i, std::vector<GroupedLine>& lines) {
  std::size_t j = i;
  while (j + 1 < segments.size() && segments[j].moved == segments[i].moved &&
         segments[j + 1].moved == segments[i].moved)
    j += 2;
  const std::size_t pairs = (j - i) / 2;
  // A fade in from black and out again is a card shown, not a burst over a picture.
  if (pairs < 2 || one_colour(segments[i].from, segments[i].moved) == "black") return i;
  std::vector<std::uint64_t> starts, backs;
  std::uint64_t longest = 0;
  for (std::size_t k = i; k < j; k += 2) {
    starts.push_back(segments[k].first);
    backs.push_back(segments[k + 1].first - segments[k].first);
    longest = std::max(longest, segments[k].span());
  }
  const int period = cadence_of(starts);
  for (std::size_t k = 1; k < starts.size(); ++k) {
    if (starts[k] - starts[k - 1] != static_cast<std::uint64_t>(period)) return i;
  }
  std::string out = names[i].words;
  for (std::size_t k = i; k < j; k += 2) {
    if (!same_target(segments[k], segments[i])) out = "to other colours each time";
  }
  const std::uint64_t back = backs[0];
  GroupedLine line = fade_line(LineKind::kBurst, segments, i, j);
  line.count = static_cast<int>(pairs);
  line.times = line.count;
  line.period = period;
  line.target = names[i].target;
  line.text = every(period) + ", " + line.entries + " fade " + out + " over about " +
              frames_words(longest) + " and back " + std::to_string(back) + " frames later, " +
              times(line.count);
  lines.push_back(std::move(line));
  return j;
}

// The fades of a chapter that are neither of the above, in one line: "entry 1 fades in from
// black to white over 64 frames, holds 50, then to black over 64 frames".
void add_chain(const std::vector<Segment>& segments, const std::vector<Named>& names,
               const std::vector<std::size_t>& chain, std::vector<GroupedLine>& lines) {
  if (chain.empty()) return;
  GroupedLine line;
  line.kind = LineKind::kFade;
  Entries all;
  std::string text;
  for (std::size_t n = 0; n < chain.size(); ++n) {
    const Segment& s = segments[chain[n]];
    all |= s.moved;
    std::string words = fade_words(s, names[chain[n]]) + " over " + frames_words(s.span());
    if (n == 0) {
      text = entry_words(s.moved) + " " + words;
      continue;
    }
    const Segment& before = segments[chain[n - 1]];
    const std::uint64_t held = s.first - before.last - 1;
    if (held > kFadeGap) text += ", holds " + std::to_string(held);
    if (s.moved == before.moved) {
      words = words.substr(words.find(' ') + 1);  // "then to black", without the verb
      if (words.rfind("in from", 0) == 0)
        words = (s.moved.count() == 1 ? "fades " : "fade ") + words;
      text += ", then " + words;
    } else if (alike(s, before)) {
      text += ", then " + entry_words(s.moved) + " " + words;
    } else {
      text += "; " + entry_words(s.moved) + " " + words;
    }
  }
  line.text = text;
  line.entries = entry_words(all);
  line.what = line.entries + (all.count() == 1 ? " fades" : " fade");
  line.first = segments[chain.front()].first;
  line.last = segments[chain.back()].last;
  line.count = static_cast<int>(chain.size());
  line.times = line.count;
  // The targets in the order the fades reach them: "white, then black".
  for (const std::size_t n : chain) {
    const std::string& target = names[n].target;
    if (line.target.empty()) {
      line.target = target;
    } else if (line.target.size() < target.size() ||
               line.target.compare(line.target.size() - target.size(), target.size(), target) !=
                   0) {
      line.target += ", then " + target;
    }
  }
  lines.push_back(std::move(line));
}

void add_fades(const Open& open, const std::vector<bool>& used, std::vector<GroupedLine>& lines) {
  const std::uint64_t chapter_first = open.first;
  const std::vector<Segment> segments = segments_of(open, used);
  std::vector<Named> names;
  for (std::size_t i = 0; i < segments.size(); ++i)
    names.push_back(target_of(segments, i, chapter_first));
  std::vector<std::size_t> chain;
  for (std::size_t i = 0; i < segments.size();) {
    std::size_t next = add_turn_round(segments, i, lines);
    if (next == i) next = add_bursts(segments, names, i, lines);
    if (next != i) {
      i = next;
      continue;
    }
    chain.push_back(i++);
  }
  add_chain(segments, names, chain, lines);
}

// --- Turns and sets ------------------------------------------------------------------------------

struct Key {
  Op shape;
  std::vector<std::uint64_t> frames;
};

struct Part {
  std::vector<Op> shapes;
  std::vector<std::string> words;
  std::vector<std::uint64_t> frames;
  std::string after;  // said after the part's cadence and count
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

std::vector<Key> keys_of(const Open& open, const std::vector<bool>& used) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < open.frames.size(); ++i) {
    if (used[i]) continue;
    const std::uint64_t frame = open.frames[i];
    for (const Op& op : open.ops[i]) {
      if (op.kind == OpKind::kStep) continue;
      const Op shape{op.kind, op.first, op.last, op.by, {}};
      auto key = std::find_if(keys.begin(), keys.end(),
                              [&](const Key& k) { return k.shape.SameShape(shape); });
      if (key == keys.end()) key = keys.insert(keys.end(), Key{shape, {}});
      if (key->frames.empty() || key->frames.back() != frame) key->frames.push_back(frame);
    }
  }
  return keys;
}

// Feeds: a one-entry set at a rotation's wrap, only in frames where the rotation runs; the words
// each rotation adds for the set it takes in.
std::vector<std::string> feeds_of(const std::vector<Key>& keys, std::vector<bool>& fed) {
  std::vector<std::string> feeds(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const Key& key = keys[k];
    if (key.shape.kind != OpKind::kSet || key.shape.first != key.shape.last) continue;
    for (std::size_t r = 0; r < keys.size(); ++r) {
      const Op& turn = keys[r].shape;
      if (turn.kind != OpKind::kRotate) continue;
      const int wrap = turn.by < 0 ? turn.last : turn.first;
      if (wrap != key.shape.first) continue;
      const std::vector<std::uint64_t>& turns = keys[r].frames;
      if (!std::includes(turns.begin(), turns.end(), key.frames.begin(), key.frames.end()))
        continue;
      feeds[r] = ", fed at " + std::to_string(wrap);
      fed[k] = true;
      break;
    }
  }
  return feeds;
}

// A rotation of the same range as a commoner one, by another shift, in a few frames of its own
// (a table put back while the range turns): said with the commoner one.
std::vector<std::string> instead_of(const std::vector<Key>& keys, std::vector<bool>& taken) {
  std::vector<std::string> instead(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const Op& odd = keys[k].shape;
    if (taken[k] || odd.kind != OpKind::kRotate) continue;
    for (std::size_t r = 0; r < keys.size(); ++r) {
      const Op& main = keys[r].shape;
      if (r == k || main.kind != OpKind::kRotate || main.first != odd.first ||
          main.last != odd.last || keys[r].frames.size() < 4 * keys[k].frames.size())
        continue;
      const int n = static_cast<int>(keys[k].frames.size());
      instead[r] = ", and " + std::string(odd.by < 0 ? "down " : "up ") +
                   std::to_string(std::abs(odd.by)) + " instead " +
                   (n > 1 ? every(cadence_of(keys[k].frames)) + ", " + times(n) : "once");
      taken[k] = true;
      break;
    }
  }
  return instead;
}

std::vector<Part> parts_of(const std::vector<Key>& keys, const std::vector<bool>& taken,
                           const std::vector<std::string>& feeds,
                           const std::vector<std::string>& instead) {
  std::vector<Part> parts;
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (taken[k]) continue;
    const std::vector<std::uint64_t>& frames = keys[k].frames;
    auto part = std::find_if(parts.begin(), parts.end(),
                             [&](const Part& p) { return together(p.frames, frames); });
    if (part == parts.end()) {
      part = parts.insert(parts.end(), Part{{}, {}, frames, {}});
    } else {
      std::vector<std::uint64_t> all;
      std::set_union(part->frames.begin(), part->frames.end(), frames.begin(), frames.end(),
                     std::back_inserter(all));
      part->frames = std::move(all);
    }
    part->shapes.push_back(keys[k].shape);
    part->words.push_back(Words(keys[k].shape) + feeds[k]);
    part->after += instead[k];
  }
  return parts;
}

std::string part_entries(const Part& part) {
  std::vector<bool> entries(kEntries);
  for (const Op& op : part.shapes) {
    for (int e = op.first; e <= op.last; ++e)
      entries[e] = true;
  }
  return EntryWords(entries);
}

// ", every 2 frames, 100 times", ", once", or where no gap is the rule (no more than half the
// gaps are the cadence), the frames themselves or only how many.
std::string rhythm(const std::vector<std::uint64_t>& frames, int cadence,
                   std::vector<std::uint64_t>& at) {
  if (frames.size() == 1) return ", once";
  const int n = static_cast<int>(frames.size());
  if (keeps_rhythm(frames, cadence)) return ", " + every(cadence) + ", " + times(n);
  if (frames.size() > 4) return ", " + times(n) + " at no regular interval";
  at = frames;
  std::vector<std::string> words;
  for (const std::uint64_t f : frames)
    words.push_back(std::to_string(f));
  const std::string last = words.back();
  words.pop_back();
  return ", " + times(n) + ", at frames " + joined(words, ", ") + " and " + last;
}

// Turns of a fade's entries within its frames are said with the fade: "…; they turn down 1
// while they fade".
void turns_with_fades(std::vector<GroupedLine>& lines) {
  for (std::size_t t = 0; t < lines.size(); ++t) {
    GroupedLine& turn = lines[t];
    if (turn.kind != LineKind::kTurn || turn.what.find(" and ") != std::string::npos ||
        turn.what.find(" turn ") == std::string::npos)
      continue;
    for (GroupedLine& fade : lines) {
      const bool fades = fade.kind == LineKind::kFade || fade.kind == LineKind::kBurst ||
                         fade.kind == LineKind::kTurnRound;
      if (!fades || fade.entries != turn.entries || turn.first < fade.first ||
          turn.last > fade.last + kFadeGap)
        continue;
      fade.text += "; they " + turn.what.substr(turn.what.find(" turn ") + 1) + " while they fade";
      turn.kind = LineKind::kSet;  // taken
      turn.text.clear();
      break;
    }
  }
  std::erase_if(lines, [](const GroupedLine& line) { return line.text.empty(); });
}

// A line a part, with its cadence and count; two parts that turn the same ranges opposite ways
// in turn make one line that says how often they swap, in words true of either direction.
void add_parts(const std::vector<Part>& parts, std::vector<GroupedLine>& lines) {
  std::vector<bool> merged(parts.size(), false);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (merged[i]) continue;
    const Part& part = parts[i];
    const int cadence = cadence_of(part.frames);
    GroupedLine line;
    line.entries = part_entries(part);
    line.what = joined(part.words);
    const bool turns = std::any_of(part.shapes.begin(), part.shapes.end(),
                                   [](const Op& op) { return op.kind == OpKind::kRotate; });
    line.kind = turns ? LineKind::kTurn : LineKind::kSet;
    for (std::size_t j = i + 1; j < parts.size(); ++j) {
      if (merged[j] || !reverses(part, parts[j])) continue;
      std::vector<std::uint64_t> all;
      std::merge(part.frames.begin(), part.frames.end(), parts[j].frames.begin(),
                 parts[j].frames.end(), std::back_inserter(all));
      const int both = cadence_of(all);
      // Each direction lasts a run of the part's frames at the cadence of the two.
      const int run = run_length(part.frames, both);
      if (run < 2) continue;
      int swaps = 0;
      bool in_i = true;
      for (std::size_t a = 0, b = 0; a < part.frames.size() || b < parts[j].frames.size();) {
        const bool next_i = b >= parts[j].frames.size() ||
                            (a < part.frames.size() && part.frames[a] < parts[j].frames[b]);
        if (a + b > 0 && next_i != in_i) ++swaps;
        in_i = next_i;
        (next_i ? a : b)++;
      }
      std::vector<std::string> ranges;
      const int by = std::abs(part.shapes.front().by);
      bool same_by = true;
      for (const Op& op : part.shapes) {
        ranges.push_back(range_words(op.first, op.last));
        same_by = same_by && std::abs(op.by) == by;
      }
      line.kind = LineKind::kSwap;
      line.what = part.shapes.size() == 1
                      ? ranges[0] + " turns by " + std::to_string(by) + ", one way then the other"
                      : joined(ranges) + " turn opposite ways" +
                            (same_by ? " by " + std::to_string(by) : std::string());
      line.period = run * both;
      line.count = swaps;
      line.text = line.what + ", " + every(both) + ", turning " +
                  times(static_cast<int>(all.size())) + "; they swap directions every " +
                  std::to_string(line.period) + " frames, " + times(swaps);
      line.first = all.front(), line.last = all.back();
      line.times = static_cast<int>(all.size());
      line.cadence = both;
      lines.push_back(std::move(line));
      merged[j] = merged[i] = true;
      break;
    }
    if (merged[i]) continue;
    line.count = line.times = static_cast<int>(part.frames.size());
    line.text = line.what + rhythm(part.frames, cadence, line.at) + part.after;
    line.first = part.frames.front(), line.last = part.frames.back();
    line.cadence = cadence;
    lines.push_back(std::move(line));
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

std::string EntryWords(const std::vector<bool>& entries) {
  std::vector<std::string> runs;
  int total = 0;
  for (int i = 0; i < static_cast<int>(entries.size());) {
    if (!entries[i]) {
      ++i;
      continue;
    }
    int j = i;
    while (j + 1 < static_cast<int>(entries.size()) && entries[j + 1])
      ++j;
    runs.push_back(range_words(i, j));
    total += j - i + 1;
    i = j + 1;
  }
  if (total == 1) return "entry " + runs[0];
  return joined(runs);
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
    open_ = {};
    open_.first = firsts_.empty() ? made_in : firsts_[chapter_];
    started_ = true;
  }
  open_.last = made_in;
  if (change.ops.empty()) return;
  // The tables are kept only where the chain of changes does not lead to them.
  if (open_.frames.empty() || now_ != before)
    open_.starts.emplace_back(open_.frames.size(), before);
  open_.frames.push_back(change.frame);
  open_.ops.push_back(change.ops);
  now_ = before;
  Apply(change.ops, now_);
}

void Grouper::close() {
  ChapterLines chapter{open_.first, open_.last, {}};
  started_ = false;
  prefer_common_ranges(open_, chapter.reread);
  std::vector<bool> used(open_.frames.size(), false);
  add_flashes(open_, used, chapter.lines);
  add_fades(open_, used, chapter.lines);
  const std::vector<Key> keys = keys_of(open_, used);
  std::vector<bool> taken(keys.size(), false);
  const std::vector<std::string> feeds = feeds_of(keys, taken);
  const std::vector<std::string> instead = instead_of(keys, taken);
  add_parts(parts_of(keys, taken, feeds, instead), chapter.lines);
  turns_with_fades(chapter.lines);
  std::stable_sort(chapter.lines.begin(), chapter.lines.end(),
                   [](const GroupedLine& a, const GroupedLine& b) { return a.first < b.first; });
  open_ = {};
  done_.push_back(std::move(chapter));
}

std::vector<ChapterLines> Grouper::Finish() {
  if (started_) close();
  return std::move(done_);
}

}  // namespace xray
