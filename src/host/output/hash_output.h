// Frame hashes: one line a frame, "N MODE HASH".
#pragma once

#include <cstdint>
#include <string>

#include "gfx/vga.h"
#include "host/error/host_error.h"
#include "host/output/frame_range.h"
#include "host/output/output_file.h"

namespace host {

// Writes the lines to a file (whole, at Finish) or to a stream such as /dev/stdout (as they
// come). Throws HostError when the name can't be written.
class HashOutput : public vga::Backend {
 public:
  HashOutput(const std::string& path, FrameRange range);
  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Finishes the file; throws HostError when it could not be written, or when no frame of the
  // range came (no file is then left). A failure is thrown once: Finish after it does nothing.
  void Finish();

 private:
  [[noreturn]] void fail(const HostError& error);

  OutputFile file_;
  FrameRange range_;
  std::uint64_t lines_ = 0;
  bool failed_ = false;
};

}  // namespace host
