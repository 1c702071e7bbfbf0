// Video recording through the ffmpeg program: every frame in the range, none dropped or repeated,
// in the container and codec that the file's extension names. The output path is described at
// the top of recorder.cpp.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/vga.h"
#include "host/output/frame_range.h"
#include "host/video/ffmpeg_command.h"
#include "host/video/video_picture.h"

namespace host {

class Recorder : public vga::Backend {
 public:
  // Starts ffmpeg. Throws HostError when the extension names no format we write, the file's
  // directory cannot be written, or ffmpeg cannot be started.
  Recorder(const std::string& path, FrameRange range, int scale, bool square_pixels);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Throws HostError when ffmpeg has stopped.
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Ends the input and waits for ffmpeg to finish the file; throws HostError when it failed.
  void Finish();

  std::uint64_t frames() const { return frames_; }
  const VideoLayout& layout() const { return layout_; }

 private:
  [[noreturn]] void fail(const std::string& what);
  // Closes ffmpeg's input and reaps it; returns its exit status (or 128 + signal).
  int close_and_wait();
  std::string ffmpeg_message();

  std::string path_;
  FrameRange range_;
  VideoLayout layout_;
  VideoPicture picture_;
  pid_t pid_ = -1;
  int input_ = -1;               // our end of ffmpeg's standard input
  std::FILE* errors_ = nullptr;  // ffmpeg's standard error
  std::uint64_t frames_ = 0;
};

}  // namespace host
