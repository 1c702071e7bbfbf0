// --explain: the analyser over the run, its frames or its grouped lines written as JSON Lines.
#include "host/output/explain_output.h"

#include <vector>

#include "player/chapters.h"
#include "xray/json_lines.h"

namespace host {

namespace {

std::vector<std::uint64_t> chapter_firsts() {
  std::vector<std::uint64_t> firsts;
  for (const player::Chapter& chapter : player::Chapters())
    firsts.push_back(chapter.first);
  return firsts;
}

}  // namespace

ExplainOutput::ExplainOutput(const std::string& path, FrameRange range, ExplainView view)
    : FileBackend(path, range), view_(view), grouper_(chapter_firsts()) {}

void ExplainOutput::take(const vga::FrameView& frame) {
  if (frame.number > range().last) return;
  if (view_ == ExplainView::kGrouped) {
    const xray::Table before = analyser_.table();
    const xray::FrameChange& change = analyser_.Next(frame);
    if (range().contains(frame.number)) {
      grouper_.Add(change, before);
      ++written_;
    }
    return;
  }
  const xray::FrameChange& change = analyser_.Next(frame);
  if (!range().contains(frame.number)) return;
  line_.clear();
  xray::AppendJsonLine(change, line_);
  write(line_);
  ++written_;
}

void ExplainOutput::finish() {
  if (view_ == ExplainView::kGrouped) {
    const auto chapters = player::Chapters();
    for (const xray::ChapterLines& lines : grouper_.Finish()) {
      const std::string name = chapters[player::ChapterAt(lines.first)].name;
      for (const xray::GroupedLine& line : lines.lines) {
        line_.clear();
        xray::AppendGroupedJsonLine(line, name, line_);
        write(line_);
      }
    }
  }
}

}  // namespace host
