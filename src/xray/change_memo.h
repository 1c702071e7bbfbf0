// The descriptions of the last changes, kept so that a change that comes round again (a turning
// band back where it was, the same fade run again) is looked up rather than searched for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "xray/change.h"

namespace xray {

class ChangeMemo {
 public:
  // DescribeChange(before, after, previous), the same bytes whether looked up or searched: a
  // description is reused only where before, after and previous's ranges and kinds are those of
  // one described among the last kKept.
  Ops Describe(const Table& before, const Table& after, std::span<const Op> previous);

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
  std::unordered_map<std::uint64_t, std::size_t> where_;  // a hash's latest entry
};

}  // namespace xray
