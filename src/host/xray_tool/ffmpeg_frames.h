// Frames through the ffmpeg program, for anything its decoders give as pal8 (ZMBV, FLI/FLC, IFF
// ILBM/ANIM, indexed PNG, ...).
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "host/xray_tool/frame_source.h"

namespace host {

// What ffmpeg is to read.
struct FfmpegInput {
  std::string name;                  // as the user named it, for the messages
  std::vector<std::string> options;  // ffmpeg's options for the input, before its -i
  std::string url;                   // "file:" and an absolute path, never an option or a protocol
  std::string cut_short;             // why the file is shorter than its header says, or empty
  std::uint64_t frames = 0;          // how many frames it holds, where that is known beforehand
};

// A file as an FfmpegInput: "file:" and its absolute path, and what its header says of its size.
FfmpegInput FfmpegFile(const std::string& path);

class FfmpegFrames : public FrameSource {
 public:
  // Starts ffmpeg and reads what it says of the input's video. Throws HostError as OpenFrames
  // says.
  explicit FfmpegFrames(FfmpegInput input);
  ~FfmpegFrames() override;
  FfmpegFrames(const FfmpegFrames&) = delete;
  FfmpegFrames& operator=(const FfmpegFrames&) = delete;

  bool Next(xray::IndexedFrame& frame) override;

 private:
  struct Time {
    double time_s, duration_s;
    std::size_t bytes;
  };
  // A frame as it comes: its indices, then its 256 entries, B G R A in memory.
  struct Slot {
    std::vector<std::uint8_t> indices;
    std::array<std::uint8_t, 1024> table{};
  };
  void wait_for_output();
  // Reads what the pipes have; false when nothing more can come.
  bool pump();
  bool read_pixels();
  bool read_times();
  void parse_lines();
  int reap();
  [[noreturn]] void fail(const std::string& what);

  FfmpegInput input_;
  int width_ = 0, height_ = 0;
  pid_t pid_ = -1;
  int pixels_fd_ = -1, times_fd_ = -1;
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, CloseFile> log_;
  std::string lines_;  // what the times pipe has sent that is not yet a whole line
  double tb_num_ = 0, tb_den_ = 1;
  std::deque<Time> times_;
  // A ring of frames: ready_ whole ones from head_, then the one being filled (filled_ bytes).
  std::vector<Slot> slots_;
  std::size_t head_ = 0, ready_ = 0, filled_ = 0;
  std::size_t frame_bytes_ = 0;
  std::uint64_t frames_ = 0;
};

}  // namespace host
