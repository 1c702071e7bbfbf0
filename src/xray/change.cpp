// The search for the smallest description of a colour-table change.
//
// Candidate rotations come from the diagonals: shift d is a candidate where changed entries i
// hold (or are within a level of) what entry i - d held. Every range worth describing begins and
// ends where something about the entries changes (changed or not, within a step or not, on a
// candidate's diagonal or not), give or take a rotation's wrap of |d| entries, so the search
// runs over those positions only: for each pair, every kind of operation is priced in constant
// time from prefix counts, and a shortest path over the positions picks the exact optimum, not
// a greedy one.
#include "xray/change.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace xray {

bool Cost::SmallerThan(const Cost& other) const {
  if (set_entries != other.set_entries) return set_entries < other.set_entries;
  if (ops != other.ops) return ops < other.ops;
  return width > other.width;
}

Cost CostOf(const Ops& ops) {
  Cost cost;
  for (const Op& op : ops) {
    if (op.kind == OpKind::kSet) cost.set_entries += op.width();
    ++cost.ops;
    cost.width += op.width();
  }
  return cost;
}

namespace {

constexpr int kEntries = 256;
constexpr int kMaxCandidates = 4;

using Colours = std::array<std::uint32_t, kEntries>;

void unpack(const Table& table, Colours& out) {
  for (int i = 0; i < kEntries; ++i) {
    out[i] = static_cast<std::uint32_t>(table[3 * i]) << 16 |
             static_cast<std::uint32_t>(table[3 * i + 1]) << 8 | table[3 * i + 2];
  }
}

// Every component within one level.
bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift <= 16; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF), y = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(x - y) > 1) return false;
  }
  return true;
}

void rotate(Table& table, int first, int last, int by) {
  const int n = last - first + 1;
  std::uint8_t old[vga::kDacBytes];
  std::memcpy(old, table.data() + 3 * first, 3 * static_cast<std::size_t>(n));
  for (int i = first; i <= last; ++i) {
    const int source = ((i - first - by) % n + n) % n;
    std::memcpy(table.data() + 3 * i, old + 3 * source, 3);
  }
}

bool steps_within_one(const Table& table, const Op& op) {
  for (int c = 0; c < 3 * op.width(); ++c) {
    if (std::abs(int{table[3 * op.first + c]} - int{op.values[c]}) > 1) return false;
  }
  return true;
}

Op with_values(OpKind kind, int first, int last, const Table& after) {
  Op op{kind, first, last, 0, {}};
  op.values.assign(after.begin() + 3 * first, after.begin() + 3 * (last + 1));
  return op;
}

// Prefix counts of a per-entry flag: count(a, e) is the number of flagged entries in [a, e).
struct Prefix {
  std::array<std::uint16_t, kEntries + 1> sum{};
  std::array<std::uint16_t, kEntries + 1> starts{};  // flagged entries whose left one is not
  std::array<bool, kEntries> flag{};
  void Build() {
    for (int i = 0; i < kEntries; ++i) {
      sum[i + 1] = static_cast<std::uint16_t>(sum[i] + flag[i]);
      starts[i + 1] = static_cast<std::uint16_t>(starts[i] + (flag[i] && (i == 0 || !flag[i - 1])));
    }
  }
  int count(int a, int e) const { return a < e ? sum[e] - sum[a] : 0; }
  // Runs of flagged entries within [a, e).
  int runs(int a, int e) const {
    if (a >= e) return 0;
    return starts[e] - starts[a + 1] + (flag[a] ? 1 : 0);
  }
};

struct Candidate {
  int d = 0;
  Prefix off;  // entry i is not what entry i - d held
  Prefix far;  // entry i is more than a level from what entry i - d held
};

enum class Label : std::uint8_t { kOut, kSet, kStep, kRotate, kRotateStep };

struct Choice {
  Cost cost;
  bool reached = false;
  int from = 0;
  Label label = Label::kOut;
  int candidate = 0;
};

Cost plus(const Cost& a, const Cost& b) {
  return {a.set_entries + b.set_entries, a.ops + b.ops, a.width + b.width};
}

class Search {
 public:
  Search(const Table& before, const Table& after) : before_(before), after_(after) {
    unpack(before, p_);
    unpack(after, c_);
    for (int i = 0; i < kEntries; ++i) {
      changed_.flag[i] = p_[i] != c_[i];
      far_step_.flag[i] = !near(p_[i], c_[i]);
    }
    changed_.Build();
    far_step_.Build();
    pick_candidates();
    pick_positions();
  }

  Ops Run() {
    const int count = static_cast<int>(positions_.size());
    std::vector<Choice> best(positions_.size());
    best[0].reached = true;
    for (int x = 0; x < count; ++x) {
      if (!best[x].reached) continue;
      for (int y = x + 1; y < count; ++y) {
        const int a = positions_[x], e = positions_[y];
        offer(best, x, y, Label::kSet, 0, {e - a, 1, e - a});
        if (changed_.count(a, e) == 0) offer(best, x, y, Label::kOut, 0, {});
        if (far_step_.count(a, e) == 0) offer(best, x, y, Label::kStep, 0, {0, 1, e - a});
        for (int k = 0; k < static_cast<int>(candidates_.size()); ++k) {
          Cost cost;
          if (rotate_cost(candidates_[k], a, e, cost)) offer(best, x, y, Label::kRotate, k, cost);
          if (rotate_step_fits(candidates_[k], a, e)) {
            offer(best, x, y, Label::kRotateStep, k, {0, 2, 2 * (e - a)});
          }
        }
      }
    }
    std::vector<int> path;
    for (int y = count - 1; y > 0; y = best[y].from)
      path.push_back(y);
    Ops ops;
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
      const Choice& choice = best[*it];
      emit(choice, positions_[choice.from], positions_[*it], ops);
    }
    return ops;
  }

 private:
  void pick_candidates() {
    struct Score {
      int d, score;
    };
    std::vector<Score> scores;
    for (int d = -kMaxShift; d <= kMaxShift; ++d) {
      if (d == 0) continue;
      int score = 0;
      for (int i = std::max(0, d); i < std::min(kEntries, kEntries + d); ++i)
        score += changed_.flag[i] && near(c_[i], p_[i - d]);
      if (score >= 2) scores.push_back({d, score});
    }
    std::stable_sort(scores.begin(), scores.end(), [](const Score& x, const Score& y) {
      return x.score != y.score ? x.score > y.score : std::abs(x.d) < std::abs(y.d);
    });
    if (scores.size() > kMaxCandidates) scores.resize(kMaxCandidates);
    for (const Score& s : scores) {
      Candidate& candidate = candidates_.emplace_back();
      candidate.d = s.d;
      for (int i = 0; i < kEntries; ++i) {
        const int source = i - s.d;
        const bool inside = source >= 0 && source < kEntries;
        candidate.off.flag[i] = !inside || c_[i] != p_[source];
        candidate.far.flag[i] = !inside || !near(c_[i], p_[source]);
      }
      candidate.off.Build();
      candidate.far.Build();
    }
  }

  void pick_positions() {
    std::array<bool, kEntries + 1> wanted{};
    wanted[0] = wanted[kEntries] = true;
    int reach = 0;
    for (const Candidate& candidate : candidates_)
      reach = std::max(reach, std::abs(candidate.d));
    const auto signature = [&](int i) {
      std::uint32_t s = (changed_.flag[i] ? 1u : 0u) | (far_step_.flag[i] ? 2u : 0u);
      for (std::size_t k = 0; k < candidates_.size(); ++k) {
        s |= (candidates_[k].off.flag[i] ? 4u : 0u) << (2 * k);
        s |= (candidates_[k].far.flag[i] ? 8u : 0u) << (2 * k);
      }
      return s;
    };
    for (int i = 1; i < kEntries; ++i) {
      if (signature(i) == signature(i - 1)) continue;
      for (int t = -reach; t <= reach; ++t) {
        const int at = i + t;
        if (at >= 0 && at <= kEntries) wanted[at] = true;
      }
    }
    for (int i = 0; i <= kEntries; ++i) {
      if (wanted[i]) positions_.push_back(i);
    }
  }

  // The wrap of rotating [a, e) by d: the entries that take what was at the range's other end.
  static void wrap_of(int d, int a, int e, int& lo, int& hi, int& source_offset) {
    const int n = e - a;
    if (d < 0) {
      lo = e + d, hi = e, source_offset = -d - n;
    } else {
      lo = a, hi = a + d, source_offset = n - d;
    }
  }

  bool rotate_cost(const Candidate& candidate, int a, int e, Cost& cost) const {
    const int d = candidate.d;
    if (e - a <= std::abs(d)) return false;
    int lo, hi, offset;
    wrap_of(d, a, e, lo, hi, offset);
    const int in_lo = d < 0 ? a : hi, in_hi = d < 0 ? lo : e;
    int off = candidate.off.count(in_lo, in_hi);
    int runs = candidate.off.runs(in_lo, in_hi);
    bool previous_off = false;
    for (int i = lo; i < hi; ++i) {
      const bool o = c_[i] != p_[i + offset];
      off += o;
      runs += o && !previous_off;
      previous_off = o;
    }
    // A run of the wrap that touches one of the interior makes one operation of the two.
    if (d < 0 && in_hi > in_lo && candidate.off.flag[in_hi - 1] && c_[lo] != p_[lo + offset])
      --runs;
    if (d > 0 && in_hi > in_lo && candidate.off.flag[in_lo] && previous_off) --runs;
    cost = {off, 1 + runs, e - a + off};
    return true;
  }

  bool rotate_step_fits(const Candidate& candidate, int a, int e) const {
    const int d = candidate.d;
    if (e - a <= std::abs(d)) return false;
    int lo, hi, offset;
    wrap_of(d, a, e, lo, hi, offset);
    const int in_lo = d < 0 ? a : hi, in_hi = d < 0 ? lo : e;
    if (candidate.far.count(in_lo, in_hi) != 0) return false;
    for (int i = lo; i < hi; ++i) {
      if (!near(c_[i], p_[i + offset])) return false;
    }
    return true;
  }

  static void offer(std::vector<Choice>& best, int x, int y, Label label, int candidate,
                    const Cost& cost) {
    const Cost total = plus(best[x].cost, cost);
    if (best[y].reached && !total.SmallerThan(best[y].cost)) return;
    best[y] = {total, true, x, label, candidate};
  }

  void emit(const Choice& choice, int a, int e, Ops& ops) const {
    const int last = e - 1;
    switch (choice.label) {
      case Label::kOut:
        return;
      case Label::kSet:
        ops.push_back(with_values(OpKind::kSet, a, last, after_));
        return;
      case Label::kStep:
        ops.push_back(with_values(OpKind::kStep, a, last, after_));
        return;
      case Label::kRotate:
      case Label::kRotateStep:
        break;
    }
    const int d = candidates_[choice.candidate].d;
    ops.push_back({OpKind::kRotate, a, last, d, {}});
    if (choice.label == Label::kRotateStep) {
      ops.push_back(with_values(OpKind::kStep, a, last, after_));
      return;
    }
    Table turned = before_;
    rotate(turned, a, last, d);
    for (int i = a; i <= last;) {
      if (std::memcmp(&turned[3 * i], &after_[3 * i], 3) == 0) {
        ++i;
        continue;
      }
      int j = i;
      while (j + 1 <= last && std::memcmp(&turned[3 * (j + 1)], &after_[3 * (j + 1)], 3) != 0)
        ++j;
      ops.push_back(with_values(OpKind::kSet, i, j, after_));
      i = j + 1;
    }
  }

  const Table& before_;
  const Table& after_;
  Colours p_{}, c_{};
  Prefix changed_, far_step_;
  std::vector<Candidate> candidates_;
  std::vector<int> positions_;
};

// The previous description's ranges and kinds with this frame's values, or nothing where they
// do not rebuild the change.
bool reuse(std::span<const Op> shape, const Table& before, const Table& after, Ops& out) {
  Table table = before;
  for (const Op& old : shape) {
    Op op = old.kind == OpKind::kRotate ? Op{OpKind::kRotate, old.first, old.last, old.by, {}}
                                        : with_values(old.kind, old.first, old.last, after);
    if (op.kind == OpKind::kStep && !steps_within_one(table, op)) return false;
    Apply({op}, table);
    out.push_back(std::move(op));
  }
  return table == after;
}

}  // namespace

void Apply(const Ops& ops, Table& table) {
  for (const Op& op : ops) {
    if (op.kind == OpKind::kRotate) {
      rotate(table, op.first, op.last, op.by);
    } else {
      std::memcpy(table.data() + 3 * op.first, op.values.data(), op.values.size());
    }
  }
}

bool Rebuilds(const Ops& ops, const Table& before, const Table& after) {
  Table table = before;
  for (const Op& op : ops) {
    if (op.first < 0 || op.last >= kEntries || op.first > op.last) return false;
    if (op.kind != OpKind::kRotate && op.values.size() != 3 * static_cast<std::size_t>(op.width()))
      return false;
    if (op.kind == OpKind::kStep && !steps_within_one(table, op)) return false;
    Apply({op}, table);
  }
  return table == after;
}

Ops DescribeChange(const Table& before, const Table& after, std::span<const Op> previous) {
  if (before == after) return {};
  Ops best = Search(before, after).Run();
  if (!previous.empty()) {
    Ops kept;
    if (reuse(previous, before, after, kept)) {
      const Cost a = CostOf(kept), b = CostOf(best);
      if (a.set_entries == b.set_entries && a.ops == b.ops) return kept;
    }
  }
  return best;
}

}  // namespace xray
