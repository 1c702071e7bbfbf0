// The frames an output keeps.
#pragma once

#include <cstdint>

namespace host {

// Frames to keep, counted from 1, both ends included.
struct FrameRange {
  std::uint64_t first = 1;
  std::uint64_t last = UINT64_MAX;
  bool contains(std::uint64_t n) const { return n >= first && n <= last; }
};

}  // namespace host
