// --explain: the analyser over the run, its frames written as JSON Lines.
#include "host/output/explain_output.h"

#include "xray/json_lines.h"

namespace host {

ExplainOutput::ExplainOutput(const std::string& path, FrameRange range)
    : FileBackend(path, range) {}

void ExplainOutput::take(const vga::FrameView& frame) {
  if (frame.number > range().last) return;
  const xray::FrameChange& change = analyser_.Next(frame);
  if (!range().contains(frame.number)) return;
  line_.clear();
  xray::AppendJsonLine(change, line_);
  write(line_);
  ++written_;
}

}  // namespace host
