// --explain: the X-ray of every frame as JSON Lines (see xray/json_lines.h).
#pragma once

#include <cstdint>
#include <string>

#include "host/output/file_backend.h"
#include "xray/analyser.h"

namespace host {

// Every frame of the run is analysed (a frame is read against the one before it); only those of
// the range are written. The file is written whole at Finish, or as the lines come to a stream
// such as /dev/stdout. Throws HostError when the name can't be written.
class ExplainOutput : public FileBackend {
 public:
  ExplainOutput(const std::string& path, FrameRange range);

 private:
  void take(const vga::FrameView& frame) override;
  bool took_any() const override { return written_ > 0; }

  xray::Analyser analyser_;
  std::string line_;
  std::uint64_t written_ = 0;
};

}  // namespace host
