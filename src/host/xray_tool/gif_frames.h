// Frames of a GIF through giflib, each with its own delay and colour table (the frame's local
// table, or the file's global one), composed as a viewer composes the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/xray_tool/frame_source.h"

struct GifFileType;

namespace host {

class GifFrames : public FrameSource {
 public:
  // Opens the file and reads its screen; throws HostError when giflib cannot.
  explicit GifFrames(const std::string& path);
  ~GifFrames() override;
  GifFrames(const GifFrames&) = delete;
  GifFrames& operator=(const GifFrames&) = delete;

  bool Next(xray::IndexedFrame& frame) override;

 private:
  [[noreturn]] void fail(const std::string& what);
  void read_rectangle(int width, int height, bool interlaced);

  std::string path_;
  GifFileType* gif_ = nullptr;
  int width_ = 0, height_ = 0;
  // The picture as indices, and as a viewer shows it (R G B A; A 0 where nothing was drawn).
  std::vector<std::uint8_t> indices_, viewer_;
  std::vector<std::uint8_t> saved_indices_, saved_viewer_;  // for "restore to previous"
  std::vector<std::uint8_t> line_, drawn_;                  // one rectangle's indices
  // What the last frame asked to be done with its rectangle before the next is drawn.
  int disposal_ = 0;
  int last_left_ = 0, last_top_ = 0, last_width_ = 0, last_height_ = 0;
  std::uint64_t elapsed_cs_ = 0;  // the delays of the frames so far
  std::uint64_t frames_ = 0;
};

}  // namespace host
