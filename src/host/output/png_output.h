// Frames as indexed PNG files, one a frame, written by a pool of workers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/vga.h"
#include "host/frame/frame_image.h"
#include "host/output/frame_range.h"
#include "host/output/output.h"

namespace host {

// The name of frame n's file in the frames' directory: frame-NNNNNN.png.
std::string FrameFileName(std::uint64_t n);

// As many PNG writers as this process has cores, up to eight.
unsigned DefaultPngWorkers();

// Writes each frame of the range as DIR/frame-NNNNNN.png, the PNG of WriteIndexedPng. With one
// worker, Show writes the file before it returns. With more, Show copies the frame into a queue
// of at most two frames a worker (waiting while it is full) and the workers encode and write them
// in any order, each file the same, byte for byte, as one worker writes it; a failure is thrown by
// a later Show or by Finish, with the message of the earliest frame that failed.
class PngOutput : public Output {
 public:
  PngOutput(std::string dir, FrameRange range, unsigned workers = 1);
  ~PngOutput() override;
  PngOutput(const PngOutput&) = delete;
  PngOutput& operator=(const PngOutput&) = delete;

  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Waits until every queued frame is written; throws HostError when one could not be, or when
  // no frame of the range came. A failure is thrown once: Finish after it does nothing.
  void Finish() override;

 private:
  struct Queue;
  void write(const vga::FrameView& frame, IndexedImage& image, std::string& error) const;
  void work();
  [[noreturn]] void fail(const std::string& error);

  std::string dir_;
  FrameRange range_;
  IndexedImage image_;            // one worker
  std::unique_ptr<Queue> queue_;  // several
  std::uint64_t frames_ = 0;      // shown in the range
  bool failed_ = false;
};

}  // namespace host
