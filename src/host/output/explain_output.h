// --explain: the X-ray of every frame as JSON Lines (see xray/json_lines.h), or the changes
// grouped over the chapters, one object a line.
#pragma once

#include <cstdint>
#include <string>

#include "host/output/file_backend.h"
#include "xray/analyser.h"
#include "xray/grouping.h"

namespace host {

enum class ExplainView {
  kFrames,   // one object a frame of the range
  kGrouped,  // at Finish, one object a grouped line (see xray/json_lines.h), for the chapters
             // the range reaches
};

// Every frame of the run is analysed (a frame is read against the one before it); only those of
// the range are written. The file is written whole at Finish, or as the lines come to a stream
// such as /dev/stdout. Throws HostError when the name can't be written.
class ExplainOutput : public FileBackend {
 public:
  ExplainOutput(const std::string& path, FrameRange range, ExplainView view = ExplainView::kFrames);

 private:
  void take(const vga::FrameView& frame) override;
  bool took_any() const override { return written_ > 0; }
  void finish() override;

  ExplainView view_;
  xray::Analyser analyser_;
  xray::Grouper grouper_;
  std::string line_;
  std::uint64_t written_ = 0;
};

}  // namespace host
