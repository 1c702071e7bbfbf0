// --palette-timeline: the colour table over the run (or a range) as one picture, one column a
// frame (every Nth frame with --every N), each entry two rows tall, entry 0 at the top, under a
// band of chapter marks and names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "host/error/host_error.h"
#include "host/output/frame_range.h"
#include "host/output/output_file.h"

namespace host {

// The picture's layout: the band of chapter marks and names, then the table.
inline constexpr int kTimelineBandRows = 40;
inline constexpr int kTimelineEntryRows = 2;
inline constexpr int kTimelineHeight = kTimelineBandRows + 256 * kTimelineEntryRows;

class PaletteTimelineOutput : public vga::Backend {
 public:
  // Throws HostError when the name can't be written.
  PaletteTimelineOutput(const std::string& path, FrameRange range, std::uint64_t every = 1);
  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Draws and writes the picture; throws HostError when it could not be written, or when no
  // frame of the range came (no file is then left). A failure is thrown once.
  void Finish();

 private:
  [[noreturn]] void fail(const HostError& error);

  OutputFile file_;
  FrameRange range_;
  std::uint64_t every_;
  std::vector<std::uint64_t> frames_;  // the frame of each column
  std::vector<std::uint8_t> tables_;   // each column's table, 768 6-bit components
  bool failed_ = false;
};

// The picture in memory, as Finish writes it: 3 bytes a pixel, rows top to bottom.
std::vector<std::uint8_t> DrawPaletteTimeline(const std::vector<std::uint64_t>& frames,
                                              const std::vector<std::uint8_t>& tables);

}  // namespace host
