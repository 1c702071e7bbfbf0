// The analyser over the whole demo: every frame's operations rebuild its colour table from the
// one before, and the grouped lines of the chapters name what the demo's own schedule does (the
// ranges, directions and periods below are the scenes' constants, read from src/scenes/).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "player/chapters.h"
#include "support/demo_fixture.h"
#include "support/process.h"
#include "xray/analyser.h"
#include "xray/captions.h"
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

// Milliseconds of a WebVTT time stamp, HH:MM:SS.mmm.
long long ms_of(const std::string& stamp) {
  return std::stoll(stamp.substr(0, 2)) * 3600000 + std::stoll(stamp.substr(3, 2)) * 60000 +
         std::stoll(stamp.substr(6, 2)) * 1000 + std::stoll(stamp.substr(9, 3));
}

struct Cue {
  long long from, to;
  std::vector<std::string> lines;
};

// A WebVTT file as the format has it: the signature, then cues apart by blank lines, each a
// timing line and one or two lines of text of at most about 42 characters (no "-->" in them),
// in the order they begin; a cue ends after it begins.
std::vector<Cue> parse_webvtt(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "WEBVTT");
  const std::regex timing(R"((\d\d:\d\d:\d\d\.\d\d\d) --> (\d\d:\d\d:\d\d\.\d\d\d))");
  std::vector<Cue> cues;
  while (std::getline(in, line)) {
    EXPECT_TRUE(line.empty()) << "wanted a blank line before a cue: " << line;
    if (!std::getline(in, line)) break;
    std::smatch m;
    if (!std::regex_match(line, m, timing)) {
      ADD_FAILURE() << "not a cue's timing: " << line;
      break;
    }
    Cue cue{ms_of(m[1]), ms_of(m[2]), {}};
    while (in.peek() != '\n' && in.peek() != EOF && std::getline(in, line))
      cue.lines.push_back(line);
    EXPECT_LT(cue.from, cue.to) << m[0];
    EXPECT_GE(cue.lines.size(), 1u) << m[0];
    EXPECT_LE(cue.lines.size(), 2u) << m[0];
    for (const std::string& l : cue.lines) {
      EXPECT_EQ(l.find("-->"), std::string::npos) << l;
      std::size_t chars = 0;
      for (const char c : l)
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(chars, xray::kCaptionChars) << l;
    }
    if (!cues.empty()) {
      EXPECT_LE(cues.back().from, cue.from) << m[0];
    }
    cues.push_back(std::move(cue));
  }
  return cues;
}

// The captions of the whole run: a cue a chapter that changes, each lightning flash a cue of a
// second of its own; offset to the crossfade's first frame, the crossfade's cue begins at 0 and
// nothing of before it is left. ffprobe reads the file as a WebVTT stream.
TEST(WholeRun, CaptionsAreWebVtt) {
  const std::vector<xray::ChapterLines>& chapters = whole_run().chapters;
  const std::string vtt = xray::WebVtt(chapters);
  const std::vector<Cue> cues = parse_webvtt(vtt);
  int flashes = 0;
  for (const Cue& cue : cues) {
    if (cue.lines.front().find("flash") == std::string::npos) continue;
    ++flashes;
    EXPECT_EQ(cue.to - cue.from, 1000);
  }
  EXPECT_EQ(flashes, 10);
  EXPECT_GE(cues.size(), chapters.size() - 1);

  const std::uint64_t crossfade = 18767;
  const std::vector<Cue> from_crossfade = parse_webvtt(xray::WebVtt(chapters, crossfade));
  ASSERT_FALSE(from_crossfade.empty());
  EXPECT_EQ(from_crossfade.front().from, 0);
  EXPECT_NE(from_crossfade.front().lines.front().find("fade"), std::string::npos);
  // 1740 frames of the crossfade's 70.086 a second.
  EXPECT_NEAR(static_cast<double>(from_crossfade.front().to), 1741 * 1796000.0 / 125875, 30);

  if (!qbtest::OnPath("ffprobe")) GTEST_SKIP() << "ffprobe is needed (apt-get install ffmpeg)";
  const auto path = qbtest::TempDir() / "run.vtt";
  std::ofstream(path) << vtt;
  const qbtest::ProgramResult probe =
      qbtest::Run(qbtest::Command({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                   "-of", "csv=p=0", path.string()}));
  EXPECT_EQ(probe.status, 0) << probe.err;
  EXPECT_EQ(probe.out, "webvtt\n");
}

struct ChapterCase {
  const char* chapter;
  std::vector<std::string> says;     // each a line of the chapter, or a part of one
  std::vector<std::string> never{};  // readings of ranges the code never changes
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
  for (const std::string& never : GetParam().never)
    EXPECT_EQ(text.find(never), std::string::npos) << "not wanted: " << never << "\ngot:\n" << text;
}

// From the code's own constants: a fade moves each 6-bit component a level a tick, so a fade
// from black to white or back takes 63 changes; a title card holds 50 frames, the glowing line
// lights entry 2. Picture one's bands turn one tick in two frames and swap directions every 128
// ticks (every 256 frames, 11 times in the chapter's 2920 frames, 1460 turns); the rainbow feeds
// entry 120 as 2..120 move down while 128..253 keep turning. The crossfade's entries 11..255
// fade a level a frame from one table to the other and swap in the tick after, 64 frames a
// fade, 27 of them in its 1740 frames, while 1..10 turn down every frame. The static screen
// turns 1..15 every frame; in scenes 10 to 12 16..31 fade out at the start of each 800-tick cycle
// and back at tick 400 (399 frames after the first), twice a chapter. The credits light 201..204
// for the frame after a credit line when Random(100) > 70, and entry 0 with them when
// Random(100) > 80: in this run's fixed sequence 10 lines light, 3 with entry 0. The shutdown
// fades what the credits' picture lit.
INSTANTIATE_TEST_SUITE_P(
    Chapters, ChapterLinesTest,
    testing::Values(
        ChapterCase{"start-up: prompt fades to white",
                    {"fade to white over 63 frames, then 0\u2013255 fade to black over 63 frames"}},
        ChapterCase{"title card",
                    {"entry 1 fades in from black to white over 63 frames, holds 50, then to "
                     "black over 63 frames"},
                    {"0\u2013255"}},
        ChapterCase{"title card, second line",
                    {"entry 2 fades in from black to white", "1\u20132 fade to black"}},
        ChapterCase{"scene 5: picture one turns",
                    {"1\u2013120 and 128\u2013253 turn opposite ways by 1, every 2 frames, "
                     "turning 1460 times; they swap directions every 256 frames, 11 times"}},
        ChapterCase{"scene 7: rainbow",
                    {"1\u2013120 turn down 1, fed at 120", "128\u2013253 turn down 1"}},
        // Ambiguous from the frames alone: the table copy that puts the ramp back at each
        // turn-round reads as a turn of its own.
        ChapterCase{
            "scene 8: crossfade",
            {"fade in from black toward the table of frame",
             "turning round every 64 frames, 27 times", "1\u201310 turn down 1, every frame",
             "and up 3 instead every 64 frames, 27 times"}},
        // Ambiguous: the flash's target turns with its colours, so no frame shows it whole.
        ChapterCase{"scene 10: flash",
                    {"1\u201315 turn down 1, every frame",
                     "every 800 frames, 16\u201331 fade to new colours",
                     "and back 399 frames later, 2 times"},
                    {"1\u201331", "1\u201316"}},
        ChapterCase{"scenes 11 and 12",
                    {"every 800 frames, 16\u201331 fade", "and back 399 frames later, 2 times"},
                    {"1\u201331", "1\u201316"}},
        ChapterCase{"credits with lightning",
                    {"201\u2013204 flash for one frame, 10 times, entry 0 with them 3 times"}},
        ChapterCase{"shutdown fade", {"fade to black over 63 frames"}, {"0\u2013255"}}),
    [](const testing::TestParamInfo<ChapterCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.chapter))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
