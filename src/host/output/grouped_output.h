// --grouped and --captions: the X-ray's changes grouped over the chapters the range reaches, as
// one JSON object a grouped line (see xray/json_lines.h) or as a WebVTT track of captions timed
// to the range's first frame (see xray/captions.h).
#pragma once

#include <cstdint>
#include <string>

#include "host/output/file_backend.h"
#include "xray/analyser.h"
#include "xray/grouping.h"

namespace host {

enum class GroupedFormat {
  kJsonLines,  // --grouped
  kWebVtt,     // --captions
};

// Every frame of the run is analysed (a frame is read against the one before it); those of the
// range are grouped, and the lines written whole at Finish. Throws HostError when the name can't
// be written.
class GroupedOutput : public FileBackend {
 public:
  GroupedOutput(const std::string& path, FrameRange range, GroupedFormat format);

 private:
  void take(const vga::FrameView& frame) override;
  bool took_any() const override { return taken_ > 0; }
  void finish() override;

  GroupedFormat format_;
  xray::Analyser analyser_;
  xray::Grouper grouper_;
  std::uint64_t taken_ = 0;
};

}  // namespace host
