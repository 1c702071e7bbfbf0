// A colour table's change from one frame to the next as a short ordered list of operations on
// contiguous ranges of entries, each applied to the table the ones before it left:
//   rotate first..last by k: entry i takes what entry first + ((i - first - k) mod n) held,
//     n = last - first + 1, so a positive k moves colours toward higher entries;
//   step first..last: every component moves by at most one level; carries the new values;
//   set first..last: anything else; carries the new values.
// An unchanged table has no operations.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/vga.h"

namespace xray {

// 256 entries of red, green and blue, 6 bits each as the DAC holds them.
using Table = std::array<std::uint8_t, vga::kDacBytes>;

enum class OpKind : std::uint8_t { kRotate, kStep, kSet };

struct Op {
  OpKind kind = OpKind::kSet;
  int first = 0, last = 0;           // entries, both included
  int by = 0;                        // rotate only
  std::vector<std::uint8_t> values;  // step and set: 3 components an entry, first to last
  int width() const { return last - first + 1; }
  // The same range, kind and shift (values aside).
  bool SameShape(const Op& other) const {
    return kind == other.kind && first == other.first && last == other.last && by == other.by;
  }
  bool operator==(const Op&) const = default;
};

using Ops = std::vector<Op>;

// What makes one description smaller than another: fewer entries set, then fewer operations,
// then wider ranges, then fewer values carried (a rotation says more than a step of the same
// range that happens to fit too).
struct Cost {
  int set_entries = 0;
  int ops = 0;
  int width = 0;
  int values = 0;  // entries that steps and sets carry
  bool operator==(const Cost&) const = default;
  bool SmallerThan(const Cost& other) const;
};
Cost CostOf(const Ops& ops);

// Applies the operations in order.
void Apply(const Ops& ops, Table& table);
// Whether the operations rebuild after from before exactly, every step within one level.
bool Rebuilds(const Ops& ops, const Table& before, const Table& after);

// The smallest description of the change from before to after, by an exact search over the
// ranges (rotations by up to kMaxShift entries either way; the entries a rotation sets after
// it are only those of its wrap, where a colour is fed in). Where the ranges and kinds of
// previous rebuild the change as small in set entries and operations, they are kept: a range
// does not flicker to a wider one that equal entries at its edge make as exact. A step's range
// is the entries that move, from the first to the last of them.
inline constexpr int kMaxShift = 16;
Ops DescribeChange(const Table& before, const Table& after, std::span<const Op> previous = {});
// The change with the ranges and kinds of shape and this change's values, when they rebuild it.
bool DescribeWith(std::span<const Op> shape, const Table& before, const Table& after, Ops& out);

}  // namespace xray
