// The memo of recent descriptions: a ring of entries and an index by a hash of the change,
// every hit checked byte for byte.
#include "xray/change_memo.h"

#include <algorithm>
#include <cstring>

namespace xray {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
  h = (h ^ word) * 0x9E3779B97F4A7C15u;
  return h ^ (h >> 29);
}

// Four words at a time, in four lanes that do not wait for one another.
std::uint64_t hash_of(const Table& table, std::uint64_t h) {
  static_assert(sizeof(Table) % 32 == 0);
  std::uint64_t lanes[4] = {h, h + 1, h + 2, h + 3};
  for (std::size_t i = 0; i < table.size(); i += 32) {
    for (int k = 0; k < 4; ++k) {
      std::uint64_t word;
      std::memcpy(&word, table.data() + i + 8 * k, 8);
      lanes[k] = mix(lanes[k], word);
    }
  }
  return mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
}

std::uint64_t hash_of(const Table& before, const Table& after, std::span<const Op> previous) {
  std::uint64_t h = hash_of(after, hash_of(before, 0));
  for (const Op& op : previous) {
    h = mix(h, static_cast<std::uint64_t>(op.kind) << 48 ^
                   static_cast<std::uint64_t>(op.first) << 32 ^
                   static_cast<std::uint64_t>(op.last) << 16 ^ static_cast<std::uint32_t>(op.by));
  }
  return mix(h, previous.size());
}

bool same_shapes(std::span<const Op> a, std::span<const Op> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Op& x, const Op& y) { return x.SameShape(y); });
}

}  // namespace

void ChangeMemo::Describe(const Table& before, const Table& after, std::span<const Op> previous,
                          Ops& out) {
  if (before == after) {
    out.clear();
    return;
  }
  const std::uint64_t hash = hash_of(before, after, previous);
  std::uint32_t& slot = slots_[hash % kSlots];
  if (slot != 0) {
    const Entry& entry = entries_[slot - 1];
    if (entry.hash == hash && entry.before == before && entry.after == after &&
        same_shapes(entry.previous, previous)) {
      out = entry.ops;
      return;
    }
  }
  out = DescribeChange(before, after, previous);
  if (entries_.size() < kKept) entries_.emplace_back();
  Entry& entry = entries_[next_];
  entry.hash = hash, entry.before = before, entry.after = after;
  entry.previous.clear();
  for (const Op& op : previous)
    entry.previous.push_back({op.kind, op.first, op.last, op.by, {}});
  entry.ops = out;
  slot = static_cast<std::uint32_t>(next_ + 1);
  next_ = (next_ + 1) % kKept;
}

}  // namespace xray
