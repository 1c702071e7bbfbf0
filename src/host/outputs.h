// Frame outputs of headless runs (and of the window, which can write them too): indexed PNG
// files, a hash a frame, and a back end that hands each frame to several outputs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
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
// PNG is ever left. Returns false with a message on failure. Safe to call from several threads.
bool WriteIndexedPng(const std::string& path, const IndexedImage& image, std::string& error);

// The XXH3-64 hash of what a frame shows: its pixels (or text cells and cursor) and its colour
// table.
std::uint64_t FrameHash(const vga::FrameView& frame);
std::uint64_t FrameHash(const vga::Frame& frame);

// Throws HostError when a frame cannot be written.
struct HostError {
  std::string message;
};

// As many PNG writers as this process has cores, up to eight.
unsigned DefaultPngWorkers();

// Writes each frame of the range as DIR/frame-NNNNNN.png, the PNG of WriteIndexedPng. With one
// worker, Show writes the file before it returns. With more, Show copies the frame into a queue
// of at most two frames a worker (waiting while it is full) and the workers encode and write them
// in any order, each file the same, byte for byte, as one worker writes it; a failure is thrown by
// a later Show or by Finish, with the message of the earliest frame that failed.
class PngOutput : public vga::Backend {
 public:
  PngOutput(std::string dir, FrameRange range, unsigned workers = 1);
  ~PngOutput() override;
  PngOutput(const PngOutput&) = delete;
  PngOutput& operator=(const PngOutput&) = delete;

  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Waits until every queued frame is written; throws HostError when one could not be.
  void Finish();

 private:
  struct Queue;
  void write(const vga::Frame& frame, IndexedImage& image, std::string& error) const;
  void work();

  std::string dir_;
  FrameRange range_;
  IndexedImage image_;                 // one worker
  std::unique_ptr<vga::Frame> frame_;  // one worker
  std::unique_ptr<Queue> queue_;       // several
};

class HashOutput : public vga::Backend {
 public:
  HashOutput(const std::string& path, FrameRange range);
  ~HashOutput() override;
  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Flushes and closes; throws HostError when the data could not be written.
  void Finish();

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  FrameRange range_;
};

// Hands every frame to each output in turn and counts them. It takes frames in place, and copies
// one only when an output that does not is attached.
class Fanout : public vga::Backend {
 public:
  void Add(vga::Backend* backend) { backends_.push_back(backend); }
  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  std::uint64_t frames() const { return frames_; }

 private:
  std::vector<vga::Backend*> backends_;
  std::uint64_t frames_ = 0;
  std::unique_ptr<vga::Frame> copy_;
};

}  // namespace host
