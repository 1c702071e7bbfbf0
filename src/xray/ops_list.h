// The operations of a run's frames in order, as the grouping and the finders of chapters and
// cycles keep them: a frame's change that equals one of the last few distinct changes is held
// once (a range that turns every frame, or every other frame, costs an index a frame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xray/change.h"

namespace xray {

class OpsList {
 public:
  void push_back(const Ops& ops);
  // Frame i's operations from now on.
  void Set(std::size_t i, const Ops& ops);
  std::size_t size() const { return which_.size(); }
  bool empty() const { return which_.empty(); }
  const Ops& operator[](std::size_t i) const { return distinct_[which_[i]]; }
  void clear();

 private:
  std::uint32_t index_of(const Ops& ops);

  std::vector<std::uint32_t> which_;  // a frame each, into distinct_
  std::vector<Ops> distinct_;
};

}  // namespace xray
