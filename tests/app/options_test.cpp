// The command line: what each option sets, and the one-line errors.
#include <gtest/gtest.h>

#include "host/app/options.h"

namespace {

using host::ParseOptions;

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
  EXPECT_FALSE(ParseOptions({"--aspect", "4:3"}).options.square_pixels);
}

TEST(Options, BadCommandLinesSayWhatIsWrong) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus (see quentaribol --help)"},
      {{"--png"}, "option --png needs a value"},
      {{"--range", "9-5"}, "--range takes FIRST-LAST, frames counted from 1 (for example 1-600)"},
      {{"--range", "0-5"}, "--range takes FIRST-LAST, frames counted from 1 (for example 1-600)"},
      {{"--range", "x"}, "--range takes FIRST-LAST, frames counted from 1 (for example 1-600)"},
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 16"},
      {{"--scale", "2x"}, "--scale takes a whole number from 1 to 16"},
      {{"--aspect", "16:9"}, "--aspect takes 4:3 or 1:1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args[0];
}

}  // namespace
