// Video recording through the ffmpeg program: every frame in the range, none dropped or repeated,
// in the container and codec that the file's extension names. The output path is described at
// the top of recorder.cpp.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "host/output/frame_range.h"
#include "host/output/output.h"
#include "host/output/output_file.h"
#include "host/video/ffmpeg_command.h"
#include "host/video/video_picture.h"

namespace host {

class Recorder : public Output {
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
  void Finish() override;

  std::uint64_t frames() const { return frames_; }
  const VideoLayout& layout() const { return layout_; }

 private:
  // The one line of a recording that failed, with ffmpeg's own last line; or of one given up.
  [[noreturn]] void fail(const std::string& what);
  [[noreturn]] void give_up(const std::string& what);
  // Waits for room in the pipe; false once a quit has had its grace.
  bool wait_for_room() const;
  // Waits until ffmpeg has read the pipe up to end bytes, which with buffers enough it always
  // has: a guard of the buffers, in case the pipe grew. Gives up once a quit has had its grace.
  void wait_until_read(std::uint64_t end);
  // Reaps ffmpeg: its exit status (or 128 + signal), or -1 when a quit's grace or the deadline
  // ended first.
  int wait_for_ffmpeg(std::chrono::steady_clock::time_point deadline);
  // SIGTERM to ffmpeg's group, SIGKILL half a second later, and the reaping.
  void stop_ffmpeg();
  std::string ffmpeg_message();

  static constexpr int kSliceMs = 20;
  static constexpr std::size_t kPipeBytes = 1 << 20;

  std::string path_;
  OutputFile file_;  // its temporary is what ffmpeg writes
  FrameRange range_;
  VideoFormat format_;
  VideoLayout layout_;
  VideoPicture picture_;
  pid_t pid_ = -1;
  int input_ = -1;  // our end of ffmpeg's standard input
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> errors_;  // ffmpeg's standard error
  int pidfd_ = -1;  // ffmpeg's, readable once it has ended; -1 without one
  std::uint64_t frames_ = 0;
  // The pictures go into the pipe by vmsplice, as the pages of these buffers in turn rather than
  // copies of them, so that a frame larger than the pipe reaches ffmpeg at once; each buffer is
  // rendered into again only once ffmpeg has read the frame in it, which ends_ says, in bytes
  // into the pipe.
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::vector<std::uint64_t> ends_;
  std::size_t next_ = 0;
  std::uint64_t spliced_ = 0;  // bytes into the pipe
};

}  // namespace host
