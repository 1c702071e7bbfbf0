// The descriptions of the last changes, kept so that a change that comes round again (a turning
// band back where it was, the same fade run again) is looked up rather than searched for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "xray/change.h"

namespace xray {

class ChangeMemo {
 public:
  // DescribeChange(before, after, previous), the same bytes whether looked up or searched: a
  // description is reused only where before, after and previous's ranges and kinds are those of
  // one described among the last kKept. Written into out, whose room is used again.
  void Describe(const Table& before, const Table& after, std::span<const Op> previous, Ops& out);
  Ops Describe(const Table& before, const Table& after, std::span<const Op> previous) {
    Ops out;
    Describe(before, after, previous, out);
    return out;
  }

  static constexpr std::size_t kKept = 1024;

 private:
  struct Entry {
    std::uint64_t hash = 0;
    Table before{}, after{};
    Ops previous;  // ranges and kinds only
    Ops ops;
  };
  std::vector<Entry> entries_;  // a ring of kKept, next_ the oldest once full
  std::size_t next_ = 0;
  // By a hash's low bits, the entry (from 1; 0 for none) last described with a hash of those
  // bits: a lookup checks the entry's own hash, and two hashes that share a slot only cost a
  // search.
  static constexpr std::size_t kSlots = 4 * kKept;
  std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(kSlots);
};

}  // namespace xray
