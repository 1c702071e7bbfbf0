// The analyser for indexed frames of any size: DescribeChange over the tables, and the indices
// compared row by row.
#include "xray/indexed_analyser.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace xray {

namespace {

// The change as the rotations of ops (or none) and one step over what they leave, when every
// component that moves then moves by at most most levels; the step's widest move, or 0.
int wide_step(const Ops& ops, bool rotations, const Table& before, const Table& after, int most,
              Ops& out) {
  out.clear();
  Table mid = before;
  if (rotations) {
    for (const Op& op : ops) {
      if (op.kind == OpKind::kRotate) out.push_back(op);
    }
    Apply(out, mid);
  }
  int first = -1, last = -1, widest = 0;
  for (int e = 0; e < kIndexedEntries; ++e) {
    for (int k = 0; k < 3; ++k) {
      const int d = std::abs(int{after[3 * e + k]} - int{mid[3 * e + k]});
      if (d > most) return 0;
      if (d == 0) continue;
      widest = std::max(widest, d);
      if (first < 0) first = e;
      last = e;
    }
  }
  if (first < 0) return 0;
  Op step;
  step.kind = OpKind::kStep;
  step.first = first, step.last = last;
  step.values.assign(after.begin() + 3 * first, after.begin() + 3 * (last + 1));
  out.push_back(std::move(step));
  return widest;
}

}  // namespace

bool IsWidenedSixBit(const std::array<std::uint8_t, 3 * kIndexedEntries>& table) {
  for (const std::uint8_t c : table) {
    const int six = c >> 2;
    if (c != ((six << 2) | (six >> 4))) return false;
  }
  return true;
}

const IndexedChange& IndexedAnalyser::Next(const IndexedFrame& frame) {
  if (six_bits_ && !IsWidenedSixBit(frame.table)) {
    // From here on in 8 bits: the table so far widened back, as it was in the file.
    six_bits_ = false;
    for (std::uint8_t& c : previous_table_)
      c = static_cast<std::uint8_t>((c << 2) | (c >> 4));
  }
  Table now;
  for (std::size_t i = 0; i < now.size(); ++i)
    now[i] = six_bits_ ? static_cast<std::uint8_t>(frame.table[i] >> 2) : frame.table[i];

  const bool first = change_.frame == 0;
  ++change_.frame;
  change_.time_s = frame.time_s;
  change_.bits = six_bits_ ? 6 : 8;
  change_.unlike_viewer = frame.unlike_viewer;
  change_.ops = first ? DescribeChange(Table{}, now) : DescribeChange(previous_table_, now, shape_);
  change_.step_levels = 1;
  if (!first && CostOf(change_.ops).set_entries > 0) {
    // A fade of several levels a frame: the whole change one step, or the rotations and a step.
    const int most = six_bits_ ? kMaxStepLevels : 4 * kMaxStepLevels;
    Ops wide;
    for (const bool rotations : {false, true}) {
      const int levels = wide_step(change_.ops, rotations, previous_table_, now, most, wide);
      if (levels == 0) continue;
      change_.ops = std::move(wide);
      change_.step_levels = levels;
      break;
    }
  }
  if (!change_.ops.empty()) shape_ = change_.ops;

  change_.pixels = 0;
  change_.box = {};
  const bool same_size =
      !first && frame.width == previous_width_ && frame.height == previous_height_;
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* b = frame.indices.data() + static_cast<std::size_t>(y) * frame.width;
    if (!same_size) {
      change_.pixels += static_cast<std::uint32_t>(frame.width);
      change_.box.Add(0, y);
      change_.box.Add(frame.width - 1, y);
      continue;
    }
    const std::uint8_t* a = previous_indices_.data() + static_cast<std::size_t>(y) * frame.width;
    if (std::memcmp(a, b, static_cast<std::size_t>(frame.width)) == 0) continue;
    for (int x = 0; x < frame.width; ++x) {
      if (a[x] != b[x]) {
        ++change_.pixels;
        change_.box.Add(x, y);
      }
    }
  }
  previous_indices_ = frame.indices;
  previous_width_ = frame.width;
  previous_height_ = frame.height;
  previous_table_ = now;
  return change_;
}

}  // namespace xray
