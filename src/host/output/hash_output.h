// Frame hashes: one line a frame, "N MODE HASH".
#pragma once

#include <cstdint>
#include <string>

#include "host/output/file_backend.h"

namespace host {

// Writes the lines to a file (whole, at Finish) or to a stream such as /dev/stdout (as they
// come). Throws HostError when the name can't be written.
class HashOutput : public FileBackend {
 public:
  HashOutput(const std::string& path, FrameRange range) : FileBackend(path, range) {}

 private:
  void take(const vga::FrameView& frame) override;
  bool took_any() const override { return lines_ > 0; }

  std::uint64_t lines_ = 0;
};

}  // namespace host
