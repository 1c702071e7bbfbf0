// The command line: what each option sets, and the one-line errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/app/options.h"
#include "support/process.h"

namespace {

using host::ParseOptions;

constexpr const char* kStartUsage =
    "--start takes a frame from 1 to 25481 or a time m:ss.mmm up to 6:03.566";
constexpr const char* kLoopUsage =
    "--loop takes A-B, frames from 1 to 25481 or times m:ss.mmm (for example 0:30-1:00), or "
    "nothing for the whole run";
constexpr const char* kLoopOutputs =
    "--loop is for the window without outputs, which take every frame once";
constexpr const char* kRangeUsage =
    "--range takes FIRST-LAST, frames from 1 to the last, 25481 (for example 1-600)";

TEST(Options, ValuesAreTaken) {
  const auto r = ParseOptions({"--data", "d", "--headless", "--png", "p", "--hashes", "h",
                               "--range", "5-9", "--scale", "4", "--aspect", "1:1", "--stats",
                               "--fullscreen", "--record", "v.mp4"});
  ASSERT_EQ(r.error, "");
  const host::Options& o = r.options;
  EXPECT_EQ(o.data_dir, "d");
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.png_dir, "p");
  EXPECT_EQ(o.hashes_file, "h");
  EXPECT_EQ(o.first_frame, 5u);
  EXPECT_EQ(o.last_frame, 9u);
  EXPECT_EQ(o.scale, 4);
  EXPECT_TRUE(o.square_pixels);
  EXPECT_TRUE(o.stats);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.record_file, "v.mp4");
  EXPECT_EQ(ParseOptions({"--range", "100-"}).options.last_frame, UINT64_MAX);
  // A frame alone is that one frame.
  const auto one = ParseOptions({"--range", "25481"}).options;
  EXPECT_EQ(one.first_frame, 25481u);
  EXPECT_EQ(one.last_frame, 25481u);
  // An option that names no output may be told again, as a wrapper's defaults are overridden.
  EXPECT_EQ(
      ParseOptions({"--data", "d", "--scale", "2", "--data", "e", "--scale", "3"}).options.data_dir,
      "e");
  EXPECT_FALSE(ParseOptions({"--aspect", "4:3"}).options.square_pixels);
  // "-" is kept as given (the messages name it so); a name of "-" is still "./-".
  EXPECT_EQ(ParseOptions({"--hashes", "-"}).options.hashes_file, "-");
  EXPECT_EQ(ParseOptions({"--hashes", "./-"}).options.hashes_file, "./-");
  EXPECT_EQ(ParseOptions({"--palette-timeline", "-"}).options.palette_timeline_file, "-");
  const auto timeline = ParseOptions({"--palette-timeline", "t.png", "--every", "10"}).options;
  EXPECT_EQ(timeline.palette_timeline_file, "t.png");
  EXPECT_EQ(timeline.timeline_every, 10u);
  const player::Look both = ParseOptions({"--integer-scale", "--look", "scanlines"}).options.look;
  EXPECT_EQ(both, (player::Look{true, true}));
  EXPECT_EQ(ParseOptions({"--look", "sharp"}).options.look, player::Look{});
}

TEST(Options, StartPausedAndSpeed) {
  const struct {
    std::vector<std::string> args;
    std::uint64_t start, first_frame;
    bool paused;
    int speed_index;
  } cases[] = {
      {{"--start", "12000", "--paused", "--speed", "1/4"}, 12000, 1, true, 0},
      {{"--speed", "0.5"}, 0, 1, false, 1},
      {{"--speed", "4"}, 0, 1, false, 4},
      // Headless, or with outputs and no range, the start is where the outputs begin.
      {{"--headless", "--start", "700"}, 700, 700, false, 2},
      {{"--png", "p", "--start", "700"}, 700, 700, false, 2},
      {{"--explain", "x.jsonl", "--start", "700"}, 700, 700, false, 2},
      // A window may start before the outputs' range, never after its first frame.
      {{"--hashes", "h", "--range", "800-900", "--start", "700"}, 700, 800, false, 2},
      // A time is the frame on screen then: 0:10 falls in frame 701's period.
      {{"--start", "0:10"}, 701, 1, false, 2},
      {{"--start", "6:03.552"}, 25481, 1, false, 2},
      {{"--start", "6:03.566"}, 25481, 1, false, 2},
      {{"--start", "5.0"}, 351, 1, false, 2},
      {{"--headless", "--start", "1:00.5"}, 4241, 4241, false, 2},
      {{"--start", "60.5"}, 4241, 1, false, 2},
  };
  for (const auto& c : cases) {
    const auto r = ParseOptions(c.args);
    ASSERT_EQ(r.error, "") << c.args[0];
    EXPECT_EQ(r.options.start_frame, c.start) << c.args[0];
    EXPECT_EQ(r.options.first_frame, c.first_frame) << c.args[0];
    EXPECT_EQ(r.options.paused, c.paused) << c.args[0];
    EXPECT_EQ(r.options.speed_index, c.speed_index) << c.args[0];
  }
}

// --loop alone loops the whole run; with A-B (frames or times) it begins at A
// unless --start says otherwise; its value may be left out before another option.
TEST(Options, Loops) {
  const struct {
    std::vector<std::string> args;
    std::uint64_t start, first, last;
  } cases[] = {
      {{"--loop"}, 0, 0, 0},
      {{"--loop", "--fullscreen"}, 0, 0, 0},
      {{"--loop", "0:30-1:00"}, 2103, 2103, 4206},
      {{"--loop", "1000-2000", "--start", "500"}, 500, 1000, 2000},
      {{"--loop", "0:30-4206", "--range", "1-4206"}, 2103, 2103, 4206},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto r = ParseOptions(c.args);
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.loop);
    EXPECT_EQ(r.options.start_frame, c.start);
    EXPECT_EQ(r.options.loop_first, c.first);
    EXPECT_EQ(r.options.loop_last, c.last);
  }
  EXPECT_TRUE(ParseOptions({"--loop", "--fullscreen"}).options.fullscreen);
  EXPECT_FALSE(ParseOptions({"--speed", "2"}).options.loop);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus (see quentaribol --help)"},
      {{"--png"}, "option --png needs a value"},
      {{"--hashes", ""},
       "option --hashes was given an empty FILE; give one (see quentaribol --help)"},
      {{"--record", "", "--headless"},
       "option --record was given an empty FILE; give one (see quentaribol --help)"},
      {{"--range", "9-5"}, kRangeUsage},
      {{"--range", "0-5"}, kRangeUsage},
      {{"--range", "x"}, kRangeUsage},
      {{"--range", "25482"}, "--range starts after the demo's last frame, 25481"},
      {{"--range", "5-x"}, kRangeUsage},
      {{"--range", "25482-25490"}, "--range starts after the demo's last frame, 25481"},
      {{"--every", "10"}, "--every thins the columns of --palette-timeline; give that too"},
      {{"--palette-timeline", "t.png", "--every", "0"},
       "--every takes a whole number of frames from 1 to 25481"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
      {{"--look", "crt"}, "--look takes sharp or scanlines"},
      {{"--scale", "2x"}, "--scale takes a whole number from 1 to 16"},
      {{"--aspect", "16:9"}, "--aspect takes 4:3 or 1:1"},
      {{"--start", "0"}, kStartUsage},
      {{"--start", "25482"}, kStartUsage},
      {{"--start", "6:04"}, kStartUsage},
      {{"--start", "1:60"}, kStartUsage},
      {{"--start", "6:03.567"}, kStartUsage},
      {{"--start", "0:5"}, kStartUsage},
      {{"--loop", "5"}, kLoopUsage},
      {{"--loop", "5-0:99"}, kLoopUsage},
      {{"--loop", "200-100"},
       "--loop 200-100 ends before it begins; give its first frame first (100-200)"},
      {{"--loop", "1:00-0:30"},
       "--loop 1:00-0:30 ends before it begins; give its first frame first (0:30-1:00)"},
      {{"--loop", "--headless"}, kLoopOutputs},
      {{"--loop", "10-20", "--png", "p"}, kLoopOutputs},
      {{"--loop", "10-20", "--range", "1-15"},
       "--loop ends after the last frame of --range, where the run ends"},
      {{"--speed", "3"}, "--speed takes 1/4, 1/2, 1, 2 or 4 (or 0.25, 0.5)"},
      {{"--speed", "1/0"}, "--speed takes 1/4, 1/2, 1, 2 or 4 (or 0.25, 0.5)"},
      {{"--speed", " 2"}, "--speed takes 1/4, 1/2, 1, 2 or 4 (or 0.25, 0.5)"},
      {{"--speed", "+2"}, "--speed takes 1/4, 1/2, 1, 2 or 4 (or 0.25, 0.5)"},
      {{"--speed", "0x1p-2"}, "--speed takes 1/4, 1/2, 1, 2 or 4 (or 0.25, 0.5)"},
      // A second value would silently take the first one's place.
      {{"--hashes", "a", "--hashes", "b"}, "option --hashes is given twice; give it once"},
      {{"--png", "p", "--range", "1-5", "--png", "q"}, "option --png is given twice; give it once"},
      {{"--record", "a.mp4", "--record", "a.mp4"}, "option --record is given twice; give it once"},
      // "-" is standard output only for an output that may stream.
      {{"--contact-sheet", "-"},
       "--contact-sheet cannot write to standard output; give it a file name (./- for one named "
       "-)"},
      {{"--png", "-"},
       "--png cannot write to standard output; give it a directory name (./- for one named -)"},
      {{"--headless", "--paused"}, "--paused and --speed are for the window; leave out --headless"},
      {{"--contact-sheet", "s.png", "--speed", "2"},
       "--paused and --speed are for the window; leave out --headless"},
      {{"--headless", "--start", "5", "--range", "5-9"},
       "--start and --range both give a headless run's first frame; use one"},
      {{"--range", "5-9", "--start", "10"},
       "--start is after the last frame of --range, where the run ends"},
      {{"--hashes", "h", "--range", "5-9", "--start", "6"},
       "--start is after the first frame of --range, which the outputs would miss"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args[0];
}

// --help, the README's table of options and the parser read one table: every option is in the
// help and the README, and the help's speeds are the player's.
TEST(Options, HelpAndReadmeNameEveryOption) {
  const std::string help = host::HelpText();
  const std::string readme = qbtest::FileText(std::filesystem::path(QB_SOURCE_DIR) / "README.md");
  for (const host::OptionSpec& option : host::OptionTable()) {
    EXPECT_NE(help.find(std::string("\n  ") + option.name), std::string::npos) << option.name;
    EXPECT_NE(readme.find(std::string("`") + option.name), std::string::npos) << option.name;
    if (option.value[0] != '\0' && option.value[0] != '[') {
      EXPECT_EQ(ParseOptions({option.name}).error,
                std::string("option ") + option.name + " needs a value");
    }
  }
  for (const char* says : {"0.25 and 0.5", "quentaribol-frame-NNNNNN.png", "frames presented",
                           "wake-up", "- is standard output"}) {
    EXPECT_NE(help.find(says), std::string::npos) << says;
  }
  // Every line is wrapped, to the width of the option column and its text.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);)
    EXPECT_LE(line.size(), 93u) << line;
}

}  // namespace
