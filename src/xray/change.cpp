// The search for the smallest description of a colour-table change.
//
// Candidate shifts come from the diagonals: d is a candidate for a rotation where changed
// entries i hold what entry i - d held, and for a rotation with a step where entries that no
// step reaches are within a level of it. A range worth describing begins and ends where an
// entry's evidence differs from its neighbour's (changed or not, within a step or not, on a
// candidate's diagonal or not; a rotation's range |d| entries beyond its diagonal's), so the
// search runs over those positions only. Every kind of operation over every pair of positions
// is priced from prefix counts, and a shortest path over the positions picks the optimum
// exactly, where a search that takes the longest diagonal first would not.
#include "xray/change.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#pragma GCC diagnostic push
#ifndef __clang__
// GCC 12 takes the AVX-512 header's own undefined vectors for uninitialised values once they
// are inlined.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
#pragma GCC diagnostic pop
#define QB_SCORE_DISPATCH 1
#endif

namespace xray {

bool Cost::SmallerThan(const Cost& other) const {
  if (set_entries != other.set_entries) return set_entries < other.set_entries;
  if (ops != other.ops) return ops < other.ops;
  if (width != other.width) return width > other.width;
  return values < other.values;
}

Cost CostOf(const Ops& ops) {
  Cost cost;
  for (const Op& op : ops) {
    if (op.kind == OpKind::kSet) cost.set_entries += op.width();
    if (op.kind != OpKind::kRotate) cost.values += op.width();
    ++cost.ops;
    cost.width += op.width();
  }
  return cost;
}

namespace {

constexpr int kEntries = 256;
constexpr int kMaxCandidates = 4;
constexpr std::uint32_t kNoColour = 0x7F7F7F;

using Colours = std::array<std::uint32_t, kEntries>;

void unpack(const Table& table, Colours& out) {
  for (int i = 0; i < kEntries; ++i) {
    out[i] = static_cast<std::uint32_t>(table[3 * i]) << 16 |
             static_cast<std::uint32_t>(table[3 * i + 1]) << 8 | table[3 * i + 2];
  }
}

// Every component within one level: with 6-bit components, each byte of
// ((a | 0x808080) + 0x010101 - b) ^ 0x808080 is a + 1 - b, which no borrow crosses, and is 0, 1
// or 2 exactly when the two are within a level.
bool near(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t u = (((a | 0x808080u) + 0x010101u) - b) ^ 0x808080u;
  return (u & 0xFCFCFCu) == 0 && (u & (u >> 1) & 0x010101u) == 0;
}

// Entry i of the range takes what entry first + ((i - first - by) mod n) held: the range's last
// k entries move to its front and the rest follow them.
void rotate(Table& table, int first, int last, int by) {
  const int n = last - first + 1;
  const int k = (by % n + n) % n;
  if (k == 0) return;
  std::uint8_t old[vga::kDacBytes];
  std::uint8_t* range = table.data() + 3 * first;
  std::memcpy(old, range, 3 * static_cast<std::size_t>(n));
  std::memcpy(range, old + 3 * (n - k), 3 * static_cast<std::size_t>(k));
  std::memcpy(range + 3 * k, old, 3 * static_cast<std::size_t>(n - k));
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
  std::array<bool, kEntries> flag{};
  void Build() {
    for (int i = 0; i < kEntries; ++i) {
      sum[i + 1] = static_cast<std::uint16_t>(sum[i] + flag[i]);
    }
  }
  int count(int a, int e) const { return a < e ? sum[e] - sum[a] : 0; }
};

// A shift d, and the entries i that are off its diagonal: not what entry i - d held (for a
// rotation), or more than a level from it (for a rotation with a step).
struct Candidate {
  int d = 0;
  Prefix off;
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
  return {a.set_entries + b.set_entries, a.ops + b.ops, a.width + b.width, a.values + b.values};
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

  // Two passes of the same shortest path. The first allows no entry set but single pieces
  // between neighbouring positions, which always reaches the end and bounds the entries set;
  // the second allows every range but those that would set more entries than that bound leaves,
  // which an optimum never holds, and so stays exact while most ranges are never priced.
  // most_set, where known, bounds the entries set already (the previous ranges' description).
  // most_ops, where known with most_set, bounds the operations of a description that sets
  // most_set entries: one that needs more is no smaller than the one known. Where nothing within
  // both bounds reaches the end, the search runs again with most_set alone.
  Ops Run(int most_set, int most_ops = -1) {
    if (most_set < 0) most_set = shortest(-1).back().cost.set_entries;
    std::vector<Choice> best = shortest(most_set, most_ops);
    if (!best.back().reached && most_ops >= 0) best = shortest(most_set);
    const int count = static_cast<int>(positions_.size());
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
  // The shifts with the most evidence: changed entries that are what entry i - d held, for
  // rotations; entries that no step reaches but a step from entry i - d does, for a rotation
  // and a step.
  void pick_candidates() {
    padded_.fill(kNoColour);
    std::copy(p_.begin(), p_.end(), padded_.begin() + kMaxShift);
    const Flags changed = flags_of(changed_), far = flags_of(far_step_);
    std::array<int, 2 * kMaxShift + 1> exact{}, close{};
    const bool any_far = far.blocks > 0;
#ifdef QB_SCORE_DISPATCH
    if (kWideScores) {
      score_wide(changed, false, exact);
      if (any_far) score_wide(far, true, close);
    } else
#endif
    {
      for (int d = -kMaxShift; d <= kMaxShift; ++d) {
        if (d == 0) continue;
        exact[d + kMaxShift] = score(changed, d, Same{});
        if (any_far) close[d + kMaxShift] = score(far, d, Near{});
      }
    }
    pick(rotations_, kMaxCandidates, exact, Same{});
    if (any_far) pick(rotate_steps_, kMaxCandidates / 2, close, Near{});
  }

  // Four entries' colours (or flags) at a time, as the vector unit holds them: a comparison of
  // two gives -1 in each lane where it holds and 0 elsewhere.
  using Lanes = std::int32_t __attribute__((vector_size(16)));
  static constexpr int kLanes = 4;
  static Lanes lanes_at(const std::uint32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }

  // A per-entry flag as a word an entry, and the blocks of entries that hold a flagged one.
  static constexpr int kBlock = 16;
  struct Flags {
    std::array<std::uint32_t, kEntries> word{};
    std::array<int, kEntries / kBlock> block{};
    int blocks = 0;
  };
  static Flags flags_of(const Prefix& prefix) {
    Flags out;
    for (int i = 0; i < kEntries; ++i)
      out.word[i] = prefix.flag[i];
    for (int b = 0; b < kEntries / kBlock; ++b) {
      if (prefix.count(b * kBlock, (b + 1) * kBlock) != 0) out.block[out.blocks++] = b * kBlock;
    }
    return out;
  }

  // The entries before, shifted by d: entry i - d, or a colour that nothing matches where that
  // is outside the table.
  const std::uint32_t* shifted(int d) const {
    return padded_.data() + kMaxShift - d;
  }

  struct Same {
    bool operator()(std::uint32_t a, std::uint32_t b) const { return a == b; }
    Lanes operator()(Lanes a, Lanes b) const { return a == b; }
  };
  struct Near {
    bool operator()(std::uint32_t a, std::uint32_t b) const { return near(a, b); }
    // near() in each lane (the colours are below 2^24, so nothing overflows a signed lane).
    Lanes operator()(Lanes a, Lanes b) const {
      const Lanes u = (((a | 0x808080) + 0x010101) - b) ^ 0x808080;
      return ((u & 0xFCFCFC) | (u & (u >> 1) & 0x010101)) == 0;
    }
  };

  // The flagged entries i that match what entry i - d held, a block of entries at a time.
  template <typename Match>
  int score(const Flags& flags, int d, Match match) const {
    static_assert(kBlock % kLanes == 0);
    const std::uint32_t* source = shifted(d);
    Lanes sum{};
    for (int k = 0; k < flags.blocks; ++k) {
      const int at = flags.block[k];
      for (int i = at; i < at + kBlock; i += kLanes)
        sum += lanes_at(&flags.word[i]) & match(lanes_at(&c_[i]), lanes_at(source + i));
    }
    return sum[0] + sum[1] + sum[2] + sum[3];
  }

#ifdef QB_SCORE_DISPATCH
  // Every shift's score as score() gives it, a block of sixteen entries to a vector, where the
  // CPU has AVX-512: a comparison is a mask of sixteen bits, counted at once.
  static inline const bool kWideScores = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("popcnt");
  }();
  __attribute__((target("avx512f,popcnt"))) void score_wide(
      const Flags& flags, bool near_steps, std::array<int, 2 * kMaxShift + 1>& out) const {
    static_assert(kBlock == 16);
    const __m512i high = _mm512_set1_epi32(0x808080), one = _mm512_set1_epi32(0x010101);
    const __m512i far_bits = _mm512_set1_epi32(0xFCFCFC);
    for (int k = 0; k < flags.blocks; ++k) {
      const int at = flags.block[k];
      const __m512i word = _mm512_loadu_si512(&flags.word[at]);
      const __mmask16 flagged = _mm512_test_epi32_mask(word, word);
      const __m512i now = _mm512_loadu_si512(&c_[at]);
      const __m512i lifted = _mm512_add_epi32(_mm512_or_si512(now, high), one);
      for (int d = -kMaxShift; d <= kMaxShift; ++d) {
        if (d == 0) continue;
        const __m512i source = _mm512_loadu_si512(shifted(d) + at);
        __mmask16 match;
        if (near_steps) {
          // near() in each lane, as Near's lanes do it.
          const __m512i u = _mm512_xor_si512(_mm512_sub_epi32(lifted, source), high);
          const __m512i bad =
              _mm512_or_si512(_mm512_and_si512(u, far_bits),
                              _mm512_and_si512(_mm512_and_si512(u, _mm512_srli_epi32(u, 1)), one));
          match = _mm512_mask_testn_epi32_mask(flagged, bad, bad);
        } else {
          match = _mm512_mask_cmpeq_epi32_mask(flagged, now, source);
        }
        out[d + kMaxShift] += __builtin_popcount(match);
      }
    }
  }
#endif

  template <typename Match>
  void pick(std::vector<Candidate>& out, std::size_t most,
            const std::array<int, 2 * kMaxShift + 1>& evidence, Match match) {
    struct Score {
      int d, score;
    };
    std::vector<Score> scores;
    for (int d = -kMaxShift; d <= kMaxShift; ++d) {
      if (d != 0 && evidence[d + kMaxShift] >= 2) scores.push_back({d, evidence[d + kMaxShift]});
    }
    std::stable_sort(scores.begin(), scores.end(), [](const Score& x, const Score& y) {
      return x.score != y.score ? x.score > y.score : std::abs(x.d) < std::abs(y.d);
    });
    if (scores.size() > most) scores.resize(most);
    out.reserve(scores.size());
    for (const Score& sc : scores) {
      Candidate& candidate = out.emplace_back();
      candidate.d = sc.d;
      const std::uint32_t* source = shifted(sc.d);
      for (int i = 0; i < kEntries; i += kLanes) {
        const Lanes matched = match(lanes_at(&c_[i]), lanes_at(source + i));
        for (int k = 0; k < kLanes; ++k)
          candidate.off.flag[i + k] = matched[k] == 0;
      }
      candidate.off.Build();
    }
  }

  // Where a range may begin or end: where an entry's evidence differs from its left
  // neighbour's. A rotation's interior is bounded by its own diagonal's positions, so its range
  // ends |d| further on (d < 0) or begins d sooner (d > 0).
  void pick_positions() {
    // The places 0 to kEntries, a bit each.
    constexpr int kWords = kEntries / 64 + 1;
    using Places = std::array<std::uint64_t, kWords>;
    Places wanted{};
    wanted[0] = 1, wanted[kWords - 1] = std::uint64_t{1} << (kEntries % 64);
    const auto mark = [&](const Prefix& evidence, int shift) {
      // The entries i from 1 whose flag differs from entry i - 1's.
      Places edges{};
      std::uint64_t carry = 0;
      for (int w = 0; w < kEntries / 64; ++w) {
        std::uint64_t flags = 0;
        for (int k = 0; k < 8; ++k) {
          std::uint64_t bytes;  // eight flags, one a byte
          std::memcpy(&bytes, &evidence.flag[64 * w + 8 * k], 8);
          flags |= ((bytes * 0x0102040810204080u) >> 56) << (8 * k);
        }
        edges[w] = flags ^ (flags << 1 | carry);
        carry = flags >> 63;
      }
      edges[0] &= ~std::uint64_t{1};
      for (int w = 0; w < kWords; ++w)
        wanted[w] |= edges[w];
      // And each of them shift places on, where that is a place.
      if (shift > 0) {
        for (int w = kWords - 1; w >= 0; --w)
          wanted[w] |= edges[w] << shift | (w > 0 ? edges[w - 1] >> (64 - shift) : 0);
      } else if (shift < 0) {
        for (int w = 0; w < kWords; ++w)
          wanted[w] |= edges[w] >> -shift | (w + 1 < kWords ? edges[w + 1] << (64 + shift) : 0);
      }
      wanted[kWords - 1] &= (std::uint64_t{1} << (kEntries % 64 + 1)) - 1;
    };
    static_assert(kEntries % 64 == 0 && kMaxShift < 64);
    mark(changed_, 0);
    mark(far_step_, 0);
    for (const Candidate& candidate : rotations_)
      mark(candidate.off, -candidate.d);
    for (const Candidate& candidate : rotate_steps_)
      mark(candidate.off, -candidate.d);
    for (int w = 0; w < kWords; ++w) {
      for (std::uint64_t bits = wanted[w]; bits != 0; bits &= bits - 1)
        positions_.push_back(64 * w + std::countr_zero(bits));
    }
  }

  // The shortest path over the positions; most_set < 0 for the bounding pass.
  // most_ops >= 0 leaves out every path that sets most_set entries in more operations: each of
  // its steps only adds entries set and operations, so none of them leads to a smaller end.
  std::vector<Choice> shortest(int most_set, int most_ops = -1) const {
    const int count = static_cast<int>(positions_.size());
    std::vector<Choice> best(positions_.size());
    best[0].reached = true;
    for (int x = 0; x + 1 < count; ++x) {
      if (!best[x].reached) continue;
      const int a = positions_[x];
      const int budget = most_set < 0 ? 0 : most_set - best[x].cost.set_entries;
      if (budget < 0) continue;
      if (changed_.count(a, positions_[x + 1]) == 0) offer(best, x, x + 1, Label::kOut, 0, {});
      const auto within = [&](const Cost& cost) {
        return most_ops < 0 || budget > cost.set_entries || best[x].cost.ops + cost.ops <= most_ops;
      };
      if (most_ops >= 0 && budget == 0 && best[x].cost.ops >= most_ops) continue;
      const int set_reach = most_set < 0 ? positions_[x + 1] - a : budget;
      for (int y = x + 1; y < count && positions_[y] - a <= set_reach; ++y) {
        const int e = positions_[y];
        const Cost cost{e - a, 1, e - a, e - a};
        if (within(cost)) offer(best, x, y, Label::kSet, 0, cost);
      }
      for (int y = x + 1; y < count && far_step_.count(a, positions_[y]) == 0; ++y) {
        const int e = positions_[y];
        const Cost cost{0, 1, e - a, e - a};
        if (within(cost)) offer(best, x, y, Label::kStep, 0, cost);
      }
      for (int k = 0; k < static_cast<int>(rotations_.size()); ++k) {
        const Candidate& candidate = rotations_[k];
        for (int y = x + 1; y < count; ++y) {
          Cost cost;
          const int e = positions_[y];
          // The interior only grows with the range.
          if (interior_off(candidate, a, e) != 0) break;
          if (rotate_cost(candidate, a, e, cost) && cost.set_entries <= budget && within(cost))
            offer(best, x, y, Label::kRotate, k, cost);
        }
      }
      for (int k = 0; k < static_cast<int>(rotate_steps_.size()); ++k) {
        const Candidate& candidate = rotate_steps_[k];
        for (int y = x + 1; y < count; ++y) {
          const int e = positions_[y];
          if (interior_off(candidate, a, e) > 0) break;
          const Cost cost{0, 2, 2 * (e - a), e - a};
          if (within(cost) && rotate_step_fits(candidate, a, e))
            offer(best, x, y, Label::kRotateStep, k, cost);
        }
      }
    }
    return best;
  }

  // Entries of a rotation's interior (those that take the entry |d| away, not the wrap) that are
  // off its diagonal; 0 while the range is no longer than the shift.
  static int interior_off(const Candidate& candidate, int a, int e) {
    const int d = candidate.d;
    if (e - a <= std::abs(d)) return 0;
    return d < 0 ? candidate.off.count(a, e + d) : candidate.off.count(a + d, e);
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

  // A rotation fits where every entry of its interior is what the entry |d| away held; the
  // entries of its wrap that are not what the far end held are set after it (a colour fed in
  // where the turning band wraps), as long as it moves more changed entries than it leaves to
  // be set. Without those two bounds a rotation could stand for a change it does not explain,
  // saving an entry or two set for operations that say nothing.
  bool rotate_cost(const Candidate& candidate, int a, int e, Cost& cost) const {
    const int d = candidate.d;
    if (e - a <= std::abs(d) || interior_off(candidate, a, e) != 0) return false;
    int lo, hi, offset;
    wrap_of(d, a, e, lo, hi, offset);
    int off = 0, runs = 0;
    bool previous_off = false;
    for (int i = lo; i < hi; ++i) {
      const bool o = c_[i] != p_[i + offset];
      off += o;
      runs += o && !previous_off;
      previous_off = o;
    }
    const int moved = d < 0 ? changed_.count(a, e + d) : changed_.count(a + d, e);
    if (off > 0 && moved <= off) return false;
    cost = {off, 1 + runs, e - a + off, off};
    return true;
  }

  bool rotate_step_fits(const Candidate& candidate, int a, int e) const {
    const int d = candidate.d;
    if (e - a <= std::abs(d)) return false;
    int lo, hi, offset;
    wrap_of(d, a, e, lo, hi, offset);
    const int in_lo = d < 0 ? a : hi, in_hi = d < 0 ? lo : e;
    if (candidate.off.count(in_lo, in_hi) != 0) return false;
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
    const int d = (choice.label == Label::kRotate ? rotations_ : rotate_steps_)[choice.candidate].d;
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
  // The table before with kMaxShift entries either side that no colour equals or is near
  // (components of 127 are two or more levels from any 6-bit one), so that every shift scores
  // over whole blocks of entries and the compiler does a row of them at once.
  std::array<std::uint32_t, kEntries + 2 * kMaxShift> padded_;
  Prefix changed_, far_step_;
  std::vector<Candidate> rotations_, rotate_steps_;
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

// A step's range is the entries that move: the search widens it over unchanged entries at its
// ends for free, and they are cut off again (a range kept from the frame before stays as it was,
// so that entries reaching their target early stay in it).
void trim_steps(const Table& before, Ops& ops) {
  Table table = before;
  for (Op& op : ops) {
    if (op.kind == OpKind::kStep) {
      const auto same = [&](int i) {
        return std::memcmp(&table[3 * i], &op.values[3 * (i - op.first)], 3) == 0;
      };
      int first = op.first, last = op.last;
      while (first < last && same(first))
        ++first;
      while (last > first && same(last))
        --last;
      op.values.erase(op.values.begin() + 3 * (last + 1 - op.first), op.values.end());
      op.values.erase(op.values.begin(), op.values.begin() + 3 * (first - op.first));
      op.first = first, op.last = last;
    }
    Apply({op}, table);
  }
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
  Ops kept;
  const bool fits = !previous.empty() && reuse(previous, before, after, kept);
  if (fits) {
    // One operation that sets nothing is as small as a change can be: the search could only
    // match it, and a match keeps the previous ranges.
    const Cost a = CostOf(kept);
    if (a.set_entries == 0 && a.ops == 1) return kept;
  }
  Ops best = fits ? Search(before, after).Run(CostOf(kept).set_entries, CostOf(kept).ops)
                  : Search(before, after).Run(-1);
  if (fits) {
    const Cost a = CostOf(kept), b = CostOf(best);
    if (a.set_entries == b.set_entries && a.ops == b.ops) return kept;
  }
  trim_steps(before, best);
  return best;
}

bool DescribeWith(std::span<const Op> shape, const Table& before, const Table& after, Ops& out) {
  out.clear();
  return reuse(shape, before, after, out);
}

}  // namespace xray
