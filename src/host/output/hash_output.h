// Frame hashes: one line a frame, "N MODE HASH".
#pragma once

#include <cstdio>
#include <string>

#include "gfx/vga.h"
#include "host/output/frame_range.h"

namespace host {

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

}  // namespace host
