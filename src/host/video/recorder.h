// Video recording through the ffmpeg program: every frame in the range, none dropped or repeated,
// in the container and codec that the file's extension names. The output path is described at
// the top of recorder.cpp.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/vga.h"
#include "host/output/frame_range.h"
#include "host/output/output_file.h"
#include "host/video/ffmpeg_command.h"
#include "host/video/video_picture.h"

namespace host {

class Recorder : public vga::Backend {
 public:
  // Starts ffmpeg. Throws HostError when the extension names no format we write, the name can't
  // be written as a file, or ffmpeg cannot be started.
  Recorder(const std::string& path, FrameRange range, int scale, bool square_pixels);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Throws HostError when ffmpeg has stopped, or has taken nothing until a quit's grace ended.
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Ends the input, waits for ffmpeg to finish the file and puts it under its name; throws
  // HostError when ffmpeg failed, did not end within a quit's grace, or no frame was recorded
  // (nothing is left under the name then). A failure is thrown once: Finish after it does nothing.
  void Finish();

  std::uint64_t frames() const { return frames_; }
  const VideoLayout& layout() const { return layout_; }

 private:
  // The one line of a recording that failed, with ffmpeg's own last line; or of one given up.
  [[noreturn]] void fail(const std::string& what);
  [[noreturn]] void give_up(const std::string& what);
  // Waits for room in the pipe; false once a quit has had its grace.
  bool wait_for_room() const;
  // Reaps ffmpeg: its exit status (or 128 + signal), or -1 when a quit's grace or the deadline
  // ended first.
  int wait_for_ffmpeg(std::chrono::steady_clock::time_point deadline);
  // SIGTERM to ffmpeg's group, SIGKILL half a second later, and the reaping.
  void stop_ffmpeg();
  std::string ffmpeg_message();

  static constexpr int kSliceMs = 20;

  std::string path_;
  OutputFile file_;  // its temporary is what ffmpeg writes
  FrameRange range_;
  VideoLayout layout_;
  VideoPicture picture_;
  pid_t pid_ = -1;
  int input_ = -1;               // our end of ffmpeg's standard input
  std::FILE* errors_ = nullptr;  // ffmpeg's standard error
  std::uint64_t frames_ = 0;
};

}  // namespace host
