// A back end that hands each frame to several outputs.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/vga.h"

namespace host {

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
