// The colour cycles of an animation, as data an editor or a player can take: each range that
// rotates, which way, at how many steps a second, and from when to when.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xray/change.h"
#include "xray/found_chapters.h"

namespace xray {

struct Cycle {
  int first = 0, last = 0;      // entries, both included
  bool up = true;               // colours move toward higher entries (a positive shift)
  double steps_per_second = 0;  // the middle shift over the middle time between steps
  std::uint64_t from_frame = 0, to_frame = 0;  // the first and last frame that shows a step
  double from_s = 0, to_s = 0;                 // when those frames begin
  // Every step the same shift, at the same time from the one before (within a millisecond).
  bool constant = false;
};

struct Cycles {
  std::vector<Cycle> cycles;  // by range, then direction
  // Nothing but rotations after the first frame, each range one way at a constant rate: what an
  // ILBM's CRNG chunks can hold.
  bool rotations_only = false;
};

// ops[i]: the change that frame i + 1 shows (the first, read against black, is not read).
Cycles FindCycles(const OpsList& ops, const FrameClock& clock);

// {"cycles": [{"first": 16, "last": 47, "direction": "up", "steps_per_second": 20,
//   "from_frame": 2, "to_frame": 68, "from_s": 0.05, "to_s": 3.35, "constant": true}],
//  "rotations_only": true}
std::string CyclesJson(const Cycles& cycles);

}  // namespace xray
