// A run with --range ends after its last frame, with every output complete, and --stats counts
// the frames of the range. The data lacks the credits' picture, which only the demo's last scene
// opens, so a run that went on past its range would end with a run-time error instead.
#include <gtest/gtest.h>

#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(Range, EndsTheRunAfterItsLastFrameWithEveryOutputFinished) {
  const fs::path data = qbtest::TempDir();
  qbtest::CopyData(data);
  fs::remove(data / "mirran.011");
  const struct {
    const char* range;
    int first, last;
    const char* stats;
  } cases[] = {
      {"1-200", 1, 200, "frames 200, emulated 2.854 s, "},
      {"7480-7654", 7480, 7654, "frames 175, emulated 2.497 s, "},
      {"7480", 7480, 7480, "frames 1, emulated 0.014 s, "},
  };
  for (const auto& c : cases) {
    const fs::path out = qbtest::TempDir();
    const auto r = qbtest::Run(qbtest::Command(
        {QB_PROGRAM, "--data", data.string(), "--headless", "--range", c.range, "--stats",
         "--hashes", (out / "hashes").string(), "--png", (out / "png").string()}));
    EXPECT_EQ(r.status, 0) << c.range << ": " << r.out << r.err;
    EXPECT_EQ(r.out, "") << c.range;
    const auto hashes = qbtest::FileLines(out / "hashes");
    ASSERT_EQ(hashes.size(), static_cast<std::size_t>(c.last - c.first + 1)) << c.range;
    EXPECT_EQ(hashes.front().rfind(std::to_string(c.first) + " ", 0), 0u) << c.range;
    EXPECT_EQ(hashes.back().rfind(std::to_string(c.last) + " ", 0), 0u) << c.range;
    const auto pngs = std::distance(fs::directory_iterator(out / "png"), fs::directory_iterator());
    EXPECT_EQ(pngs, c.last - c.first + 1) << c.range;
    EXPECT_EQ(r.err.rfind(c.stats, 0), 0u) << c.range << ": " << r.err;
  }
  // Without a last frame the run goes on to the credits and their missing picture.
  const auto r = qbtest::Run(
      qbtest::Command({QB_PROGRAM, "--data", data.string(), "--headless", "--range", "25000-"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out.rfind("Runtime error 002 at ", 0), 0u) << r.out;
}

}  // namespace
