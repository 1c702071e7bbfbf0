// The analyser over the whole demo: every frame's operations rebuild its colour table from the
// one before, and the grouped lines of the chapters name what the demo's own schedule does (the
// ranges, directions and periods below are the scenes' constants, read from src/scenes/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "player/chapters.h"
#include "support/demo_fixture.h"
#include "xray/analyser.h"
#include "xray/grouping.h"

namespace {

struct RunXray : vga::Backend {
  xray::Analyser analyser;
  xray::Grouper grouper{firsts()};
  std::vector<std::uint64_t> not_rebuilt;
  std::uint64_t frames = 0;
  std::size_t most_ops = 0;

  static std::vector<std::uint64_t> firsts() {
    std::vector<std::uint64_t> out;
    for (const player::Chapter& c : player::Chapters())
      out.push_back(c.first);
    return out;
  }
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override {
    const xray::Table before = analyser.table();
    const xray::FrameChange& change = analyser.Next(frame);
    xray::Table after;
    std::copy(frame.dac, frame.dac + vga::kDacBytes, after.begin());
    if (!xray::Rebuilds(change.ops, before, after)) not_rebuilt.push_back(frame.number);
    grouper.Add(change, before);
    most_ops = std::max(most_ops, change.ops.size());
    ++frames;
  }
};

struct Result {
  std::uint64_t frames = 0;
  std::size_t most_ops = 0;
  std::vector<std::uint64_t> not_rebuilt;
  std::vector<xray::ChapterLines> chapters;
};

// The whole run, analysed once for every test of this file.
const Result& whole_run() {
  static const Result result = [] {
    RunXray run;
    qbtest::RunDemo(run);
    PowerOn();
    return Result{run.frames, run.most_ops, run.not_rebuilt, run.grouper.Finish()};
  }();
  return result;
}

std::string lines_of(const char* chapter_name) {
  const auto chapters = player::Chapters();
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    if (std::string(chapters[i].name) != chapter_name) continue;
    for (const xray::ChapterLines& lines : whole_run().chapters) {
      if (lines.first != chapters[i].first) continue;
      std::string text;
      for (const xray::GroupedLine& line : lines.lines)
        text += line.text + "\n";
      return text;
    }
  }
  return "(no such chapter)";
}

TEST(WholeRun, EveryFramesOperationsRebuildItsTable) {
  const Result& run = whole_run();
  EXPECT_EQ(run.frames, kDemoFrames);
  EXPECT_TRUE(run.not_rebuilt.empty())
      << run.not_rebuilt.size() << " frames, the first " << run.not_rebuilt.front();
}

struct ChapterCase {
  const char* chapter;
  std::vector<std::string> says;  // each a line of the chapter, or a part of one
};

// A case prints as its chapter, in the listing of the tests and in their failures.
void PrintTo(const ChapterCase& c, std::ostream* os) {
  *os << c.chapter;
}

class ChapterLinesTest : public testing::TestWithParam<ChapterCase> {};

TEST_P(ChapterLinesTest, NameWhatTheScheduleDoes) {
  const std::string text = lines_of(GetParam().chapter);
  for (const std::string& said : GetParam().says)
    EXPECT_NE(text.find(said), std::string::npos) << "wanted: " << said << "\ngot:\n" << text;
}

// Picture one's bands turn one tick in two frames and swap directions every 128 ticks; the
// rainbow feeds entry 120 as 2..120 move down while 128..253 keep turning; the static screen
// turns 1..15 every frame, and 16..31 with them, stepping, while a flash fades; lightning lights
// 201..204 for the frame between two credit lines.
INSTANTIATE_TEST_SUITE_P(
    Chapters, ChapterLinesTest,
    testing::Values(
        ChapterCase{"scene 5: picture one turns",
                    {"1\u2013120 turn down 1 and 128\u2013253 turn up 1, every 2 frames; they swap "
                     "every 256 frames"}},
        ChapterCase{"scene 7: rainbow",
                    {"1\u2013120 turn down 1, fed at 120", "128\u2013253 turn down 1"}},
        ChapterCase{"scene 10: flash",
                    {"1\u201315 turn down 1, every frame",
                     "16\u201331 turn down 1 and 16\u201331 step, every frame"}},
        ChapterCase{"credits with lightning", {"entries 201\u2013204 flash for one frame"}}),
    [](const testing::TestParamInfo<ChapterCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.chapter))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
