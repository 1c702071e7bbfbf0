// The progress line of long work (a recording, a headless run) on a terminal: frames done of
// the total, the speed as a multiple of real time, and the time left, redrawn in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "gfx/vga.h"
#include "host/output/frame_range.h"

namespace host {

// Frames of the range that a whole run shows.
std::uint64_t FramesIn(FrameRange range);

// "frame 1200 of 25481 (4.7%), 2.3x real time, 2:35 left" for `done` frames of a range from the
// first, the last of them `frame`; of a range from elsewhere, its frame's own number too: "frame
// 21010 (1011 of 4000, 25.3%), ...". The speed and the time left only once some wall time has
// passed.
std::string ProgressText(std::uint64_t frame, std::uint64_t done, std::uint64_t total,
                         double wall_s);

// The wall clock a progress line reads: the monotonic clock, or a test's.
using WallClock = std::function<std::chrono::steady_clock::time_point()>;

// Counts the frames of the range and redraws the line with a carriage return, at most ten times
// a second. Whoever makes one checks first that the stream is a terminal.
class ProgressLine : public vga::Backend {
 public:
  ProgressLine(
      FrameRange range, std::FILE* out,
      WallClock now = [] { return std::chrono::steady_clock::now(); });
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Draws the last state and ends the line, if a line was drawn at all.
  void Finish();

 private:
  void draw(std::chrono::steady_clock::time_point now);

  FrameRange range_;
  std::FILE* out_;
  WallClock now_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t frame_ = 0;  // the last one counted
  std::chrono::steady_clock::time_point start_, last_draw_;
  std::size_t drawn_length_ = 0;
  bool drawn_ = false;
};

}  // namespace host
