// --grouped and --captions: the analyser over the run, its changes grouped by chapter.
#include "host/output/grouped_output.h"

#include <vector>

#include "player/chapters.h"
#include "xray/captions.h"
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

GroupedOutput::GroupedOutput(const std::string& path, FrameRange range, GroupedFormat format)
    : FileBackend(path, range), format_(format), grouper_(chapter_firsts()) {}

void GroupedOutput::take(const vga::FrameView& frame) {
  if (frame.number > range().last) return;
  // Copied by value before Next runs, so that the grouper gets the table as it stood before this
  // frame, whatever Next does to it.
  const xray::Table before = analyser_.table();
  const xray::FrameChange& change = analyser_.Next(frame);
  // With a range of 100 to 200, frames 1 to 99 are analysed and stop here, so that 100 is read
  // against 99; frame 201 has already returned above.
  if (!range().contains(frame.number)) return;
  grouper_.Add(change, before);
  ++taken_;
}

void GroupedOutput::finish() {
  const std::vector<xray::ChapterLines> chapters = grouper_.Finish();
  if (format_ == GroupedFormat::kWebVtt) {
    write(xray::WebVtt(chapters, range().first));
    return;
  }
  const auto names = player::Chapters();
  std::string text;
  for (const xray::ChapterLines& lines : chapters) {
    // ChapterAt turns the group's first into an index into names, which outlives the loop and so
    // keeps the name's chapter in place.
    const char* name = names[player::ChapterAt(lines.first)].name;
    for (const xray::GroupedLine& line : lines.lines)
      xray::AppendGroupedJsonLine(line, name, text);
  }
  write(text);
}

}  // namespace host
