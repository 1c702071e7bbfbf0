// Frame outputs of headless runs (and of the window, which can write them too): indexed PNG
// files, a hash a frame, and a back end that hands each frame to several outputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "host/frame_image.h"

namespace host {

// Frames to keep, counted from 1, both ends included.
struct FrameRange {
  std::uint64_t first = 1;
  std::uint64_t last = UINT64_MAX;
  bool contains(std::uint64_t n) const { return n >= first && n <= last; }
};

// Writes an indexed 8-bit PNG (PLTE from image.rgb; a pHYs of 5:6 for 320 x 200 so that viewers
// show it 4:3). The file is written under a temporary name and renamed, so that no half-written
// PNG is ever left. Returns false with a message on failure.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error);

// The XXH3-64 hash of what a frame shows: its pixels (or text cells and cursor) and its colour
// table.
std::uint64_t FrameHash(const vga::Frame& frame);

// Throws HostError when a frame cannot be written.
struct HostError {
  std::string message;
};

class PngOutput : public vga::Backend {
 public:
  PngOutput(std::string dir, FrameRange range);
  void Show(const vga::Frame& frame) override;

 private:
  std::string dir_;
  FrameRange range_;
  IndexedImage image_;
};

class HashOutput : public vga::Backend {
 public:
  HashOutput(const std::string& path, FrameRange range);
  ~HashOutput() override;
  void Show(const vga::Frame& frame) override;
  // Flushes and closes; throws HostError when the data could not be written.
  void Finish();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  FrameRange range_;
};

// Hands every frame to each output in turn and counts them.
class Fanout : public vga::Backend {
 public:
  void Add(vga::Backend* backend) { backends_.push_back(backend); }
  void Show(const vga::Frame& frame) override;
  std::uint64_t frames() const { return frames_; }

 private:
  std::vector<vga::Backend*> backends_;
  std::uint64_t frames_ = 0;
};

}  // namespace host
