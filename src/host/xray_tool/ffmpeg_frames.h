// Frames through the ffmpeg program, for anything its decoders give as pal8 (ZMBV, FLI/FLC, IFF
// ILBM/ANIM, indexed PNG, ...).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <deque>
#include <memory>
#include <string>

#include "host/xray_tool/frame_source.h"

namespace host {

class FfmpegFrames : public FrameSource {
 public:
  // Probes the file with ffprobe, then starts ffmpeg. Throws HostError as OpenFrames says.
  explicit FfmpegFrames(const std::string& path);
  ~FfmpegFrames() override;
  FfmpegFrames(const FfmpegFrames&) = delete;
  FfmpegFrames& operator=(const FfmpegFrames&) = delete;

  bool Next(xray::IndexedFrame& frame) override;

 private:
  struct Time {
    double time_s, duration_s;
    std::size_t bytes;
  };
  // Reads what either pipe has; false when both have ended.
  bool read_some(bool want_pixels);
  void parse_lines();
  int reap();
  [[noreturn]] void fail(const std::string& what);

  std::string path_;
  int width_ = 0, height_ = 0;
  pid_t pid_ = -1;
  int pixels_fd_ = -1, times_fd_ = -1;
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> errors_;
  std::string lines_;  // what the times pipe has sent that is not yet a whole line
  double tb_num_ = 0, tb_den_ = 1;
  std::deque<Time> times_;
  // What the pixels pipe has sent: frames of indices, each followed by 256 B G R A entries. A few
  // frames may come ahead of their lines.
  std::vector<std::uint8_t> pending_;
  std::size_t frame_bytes_ = 0;
  std::uint64_t frames_ = 0;
  std::uint64_t declared_frames_ = 0;  // by the file's header, where ffprobe knows it
  std::string cut_short_;              // why the file is shorter than its header says
};

}  // namespace host
