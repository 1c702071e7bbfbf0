// The whole demo, headless: exit 0, the exact number of frames, and every frame's hash compared
// with a stored digest, so that any change of any frame is caught and located.
//
// The digest stores one XXH3 of each block of 256 frames' hash lines, and full_run.frames the
// first four hex digits of every frame's own hash, to tell which frame of a block changed: when
// frames differ, the first that does is written as tests/golden/frame-N-actual.png. To accept a
// change on purpose, run the test with QB_UPDATE_GOLDEN=1: it rewrites both files and lists the
// frame ranges that changed.
//
// Frame count of the whole run, in retraces:
//   start-up fades 64 + 64; title cards 179 + 179 + 95 + 178; logo entry 62;
//   scenes 1 and 2 (950 ticks): 124 + 2 + 826 * 2; scene 3: 4320; shutter 134; scene 4: 1290;
//   fade-out 64; picture one 1 + 200; scene 5: 1460 * 2; scene 7: 1360 * 2; fade-out 128;
//   picture two 2 + 200; scene 6: 2030 * 2; fade-out 128; crossfade set-up 1; scene 8: 1740;
//   static set-up 200; scene 9: 970; scene 10: 1570; scenes 11 and 12: 1600 + 1;
//   credits set-up 2; 42 lines * 13 + 2 for each of the 11 flashes, less 1 as the last line
//   flashes; the shutdown fade from a flash of 63: 64.  Total 25481 frames (363.566 s).
#include <gtest/gtest.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "driver/entry.h"
#include "support/demo_fixture.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlock = 256;
constexpr std::size_t kShortHash = 4;  // hex digits of each frame's hash kept to locate it
const fs::path kGoldenDir = fs::path(QB_SOURCE_DIR) / "tests/golden";
const fs::path kGolden = kGoldenDir / "full_run.digest";
const fs::path kGoldenFrames = kGoldenDir / "full_run.frames";

// "FIRST-LAST DIGEST" for each block of frames.
std::vector<std::string> digest(const std::vector<std::string>& hash_lines) {
  std::vector<std::string> blocks;
  for (std::size_t first = 0; first < hash_lines.size(); first += kBlock) {
    const std::size_t last = std::min(first + kBlock, hash_lines.size());
    std::string joined;
    for (std::size_t i = first; i < last; ++i)
      joined += hash_lines[i] + "\n";
    char line[96];
    std::snprintf(line, sizeof line, "%zu-%zu %016llx", first + 1, last,
                  static_cast<unsigned long long>(XXH3_64bits(joined.data(), joined.size())));
    blocks.push_back(line);
  }
  return blocks;
}

// "FIRST-LAST" and the short hashes of the block's frames, one after the other.
std::vector<std::string> short_hashes(const std::vector<std::string>& hash_lines) {
  std::vector<std::string> blocks;
  for (std::size_t first = 0; first < hash_lines.size(); first += kBlock) {
    const std::size_t last = std::min(first + kBlock, hash_lines.size());
    std::string line = std::to_string(first + 1) + "-" + std::to_string(last) + " ";
    for (std::size_t i = first; i < last; ++i)
      line += hash_lines[i].substr(hash_lines[i].rfind(' ') + 1, kShortHash);
    blocks.push_back(line);
  }
  return blocks;
}

// The first frame (from 1) whose short hash differs from the stored one, or 0.
std::uint64_t first_changed_frame(const std::vector<std::string>& now,
                                  const std::vector<std::string>& stored) {
  auto frame_of = [](const std::vector<std::string>& blocks, std::size_t b, std::size_t i) {
    if (b >= blocks.size()) return std::string();
    const std::size_t at = blocks[b].find(' ') + 1 + i * kShortHash;
    return at < blocks[b].size() ? blocks[b].substr(at, kShortHash) : std::string();
  };
  for (std::size_t b = 0; b < std::max(now.size(), stored.size()); ++b) {
    for (std::size_t i = 0; i < kBlock; ++i) {
      if (frame_of(now, b, i) != frame_of(stored, b, i)) return b * kBlock + i + 1;
    }
  }
  return 0;
}

void write_lines(const fs::path& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const auto& line : lines)
    out << line << "\n";
}

std::vector<std::string> run_hashes(const std::vector<std::string>& extra = {}) {
  const auto dir = qbtest::TempDir();
  std::vector<std::string> args = {"--headless", "--data", qbtest::DataDir().string(), "--hashes",
                                   (dir / "hashes").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  const auto result = qbtest::RunProgram(args);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  return qbtest::FileLines(dir / "hashes");
}

TEST(FullRun, EveryFrameMatchesTheStoredDigest) {
  const std::vector<std::string> hashes = run_hashes();
  ASSERT_EQ(hashes.size(), kDemoFrames);
  EXPECT_EQ(hashes.front().substr(0, 6), "1 03h ");
  EXPECT_EQ(hashes[128].substr(0, 8), "129 13h ");
  EXPECT_EQ(hashes.back().substr(0, 10), "25481 13h ");

  const std::vector<std::string> now = digest(hashes), now_frames = short_hashes(hashes);
  if (std::getenv("QB_UPDATE_GOLDEN") != nullptr) {
    const std::vector<std::string> before = qbtest::FileLines(kGolden);
    write_lines(kGolden, now);
    write_lines(kGoldenFrames, now_frames);
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (i >= before.size() || before[i] != now[i]) {
        std::printf("changed: frames %s\n", now[i].substr(0, now[i].find(' ')).c_str());
      }
    }
    GTEST_SKIP() << "stored a new digest in " << kGolden << " and " << kGoldenFrames;
  }
  const std::vector<std::string> stored = qbtest::FileLines(kGolden);
  ASSERT_FALSE(stored.empty()) << "no digest stored: run with QB_UPDATE_GOLDEN=1";
  bool differ = false;
  for (std::size_t i = 0; i < std::max(now.size(), stored.size()); ++i) {
    const std::string shown = i < now.size() ? now[i] : "";
    const std::string expected = i < stored.size() ? stored[i] : "";
    EXPECT_EQ(shown, expected)
        << "frames differ from the stored digest; quentaribol --headless --hashes F "
           "--range FIRST-LAST shows each frame's hash";
    differ |= shown != expected;
  }
  if (!differ) return;
  const std::uint64_t n = first_changed_frame(now_frames, qbtest::FileLines(kGoldenFrames));
  if (n == 0 || n > hashes.size()) {
    ADD_FAILURE() << "the frame that changed is not found in " << kGoldenFrames;
    return;
  }
  const fs::path pngs = qbtest::TempDir();
  const auto result =
      qbtest::RunProgram({"--headless", "--data", qbtest::DataDir().string(), "--png",
                          pngs.string(), "--range", std::to_string(n) + "-" + std::to_string(n)});
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06llu.png", static_cast<unsigned long long>(n));
  const fs::path actual = kGoldenDir / ("frame-" + std::to_string(n) + "-actual.png");
  std::error_code error;
  fs::copy_file(pngs / name, actual, fs::copy_options::overwrite_existing, error);
  ADD_FAILURE() << "the first frame that differs is " << hashes[n - 1] << "; "
                << (result.status == 0 && !error ? "it is written as " + actual.string()
                                                 : "writing it failed: " + result.err);
}

TEST(FullRun, TwoRunsShowIdenticalFrames) {
  const std::vector<std::string> a = run_hashes({"--range", "20000-"});
  const std::vector<std::string> b = run_hashes({"--range", "20000-"});
  ASSERT_EQ(a.size(), kDemoFrames - 20000 + 1);
  EXPECT_EQ(a, b);
}

TEST(FullRun, MissingCreditsPictureStopsWhenTheCreditsBegin) {
  const auto dir = qbtest::TempDir();
  qbtest::CopyData(dir);
  std::filesystem::remove(dir / "mirran.011");
  const auto result = qbtest::RunProgram(
      {"--headless", "--data", dir.string(), "--hashes", (dir / "hashes").string()});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "Runtime error 002 at LoadPicture(mirran.011).\n");
  // Everything before the credits: the whole run less the credits and the shutdown.
  EXPECT_EQ(qbtest::FileLines(dir / "hashes").size(),
            kDemoFrames - 64 - (42 * 13 + 2 * 11 - 1) - 2);
}

}  // namespace
