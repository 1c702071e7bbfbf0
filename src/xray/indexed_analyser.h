// The X-ray of any indexed animation, a frame at a time: the table's change as the operations of
// change.h and the pixels whose index changed, for frames of any size. Tables that are widened
// 6-bit values throughout are read in 6 bits (a capture of a VGA program reads as the program
// wrote it); from the first table that is not, in 8 bits. No message strip: every pixel counts.
//
// A fade of more than one level a frame is read as a step: where the smallest description sets
// entries, and every component that moves (after the description's rotations, or with none)
// moves by at most kMaxStepLevels levels (in 6 bits; four times that in 8), the change is those
// rotations and one step from the first entry that moves to the last, which moves them by up
// to step_levels levels.
#pragma once

#include <cstdint>
#include <vector>

#include "xray/analyser.h"
#include "xray/change.h"
#include "xray/indexed_frame.h"

namespace xray {

struct IndexedChange {
  std::uint64_t frame = 0;  // from 1
  double time_s = 0;
  int bits = 6;  // of the components in the operations' values
  Ops ops;
  std::uint32_t pixels = 0;
  Box box;
  std::uint32_t unlike_viewer = 0;
  int step_levels = 1;  // the most that a step moves a component, in bits bits
};

inline constexpr int kMaxStepLevels = 8;

// The first frame is described against black, every pixel changed; so is a frame whose size
// differs from the one before.
class IndexedAnalyser {
 public:
  const IndexedChange& Next(const IndexedFrame& frame);
  const IndexedChange& change() const { return change_; }
  // The table as the operations hold it, in change().bits bits.
  const Table& table() const { return previous_table_; }

 private:
  std::vector<std::uint8_t> previous_indices_;
  int previous_width_ = 0, previous_height_ = 0;
  Table previous_table_{};
  bool six_bits_ = true;
  Ops shape_;
  IndexedChange change_;
};

}  // namespace xray
