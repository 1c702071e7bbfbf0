// --palette-timeline: the colour table over the run (or a range) as one picture, one column a
// frame (every Nth frame with --every N), each entry two rows tall, entry 0 at the top, under a
// band of chapter marks and names.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/output/file_backend.h"

namespace host {

// The picture's layout: the band of chapter marks and names, then the table.
inline constexpr int kTimelineBandRows = 40;
inline constexpr int kTimelineEntryRows = 2;
inline constexpr int kTimelineHeight = kTimelineBandRows + 256 * kTimelineEntryRows;

// The picture is drawn and written at Finish; a stream (standard output, a pipe) takes it whole
// then, as a file does.
class PaletteTimelineOutput : public FileBackend {
 public:
  // Throws HostError when the name can't be written.
  PaletteTimelineOutput(const std::string& path, FrameRange range, std::uint64_t every = 1);

 private:
  void take(const vga::FrameView& frame) override;
  bool took_any() const override { return !frames_.empty(); }
  void finish() override;
  // Moves the tables taken since the last time into the entries' rows.
  void spread();

  std::uint64_t every_;
  std::vector<std::uint64_t> frames_;  // the frame of each column
  std::vector<std::uint8_t> pending_;  // the latest columns' tables, 768 6-bit components each
  // Each entry's row of the picture, 8-bit RGB a column: the file's two rows of the entry.
  std::array<std::vector<std::uint8_t>, 256> rows_;
};

}  // namespace host
