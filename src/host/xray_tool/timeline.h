// quentaribol-xray's --palette-timeline: the file's tables as one picture, a column a frame kept
// (every Nth with --every N), each entry two rows tall with entry 0 at the top, in the file's own
// colours, under a band that marks each whole second with its number.
#pragma once

#include <cstdint>
#include <vector>

#include "xray/indexed_frame.h"

namespace host {

inline constexpr int kXrayBandRows = 20;
inline constexpr int kXrayEntryRows = 2;
inline constexpr int kXrayTimelineHeight = kXrayBandRows + xray::kIndexedEntries * kXrayEntryRows;

class XrayTimeline {
 public:
  explicit XrayTimeline(std::uint64_t every) : every_(every > 0 ? every : 1) {}
  void Add(std::uint64_t frame, const xray::IndexedFrame& indexed);  // frame from 1
  int width() const { return static_cast<int>(times_.size()); }
  // 3 bytes a pixel, rows top to bottom.
  std::vector<std::uint8_t> Draw() const;

 private:
  std::uint64_t every_;
  std::vector<double> times_;
  std::vector<std::uint8_t> tables_;
};

}  // namespace host
