// --explain: the X-ray of every frame as JSON Lines (see xray/json_lines.h), or the changes
// grouped over the chapters, one object a line.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/vga.h"
#include "host/error/host_error.h"
#include "host/output/frame_range.h"
#include "host/output/output_file.h"
#include "xray/analyser.h"
#include "xray/grouping.h"

namespace host {

enum class ExplainView {
  kFrames,   // one object a frame of the range
  kGrouped,  // at Finish, one object a grouped line: {"chapter": "...", "first": F, "last": L,
             // "text": "..."}, for the chapters the range reaches
};

// Every frame of the run is analysed (a frame is read against the one before it); only those of
// the range are written. The file is written whole at Finish, or as the lines come to a stream
// such as /dev/stdout. Throws HostError when the name can't be written.
class ExplainOutput : public vga::Backend {
 public:
  ExplainOutput(const std::string& path, FrameRange range, ExplainView view = ExplainView::kFrames);
  void Show(const vga::Frame& frame) override;
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Finishes the file; throws HostError when it could not be written, or when no frame of the
  // range came (no file is then left). A failure is thrown once: Finish after it does nothing.
  void Finish();

 private:
  [[noreturn]] void fail(const HostError& error);
  void write(const std::string& text);

  OutputFile file_;
  FrameRange range_;
  ExplainView view_;
  xray::Analyser analyser_;
  xray::Grouper grouper_;
  std::string line_;
  std::uint64_t written_ = 0;
  bool failed_ = false;
};

}  // namespace host
