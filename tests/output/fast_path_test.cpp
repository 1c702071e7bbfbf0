// The outputs' fast paths against the plain ways they replace: frames taken in place against
// snapshots, hash lines against printf, and PNGs written by a pool of workers against those of
// one.
#include <gtest/gtest.h>

#include <cinttypes>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "host/error/host_error.h"
#include "host/frame/convert.h"
#include "host/frame/frame_hash.h"
#include "host/output/fanout.h"
#include "host/output/hash_output.h"
#include "host/output/png_output.h"
#include "support/demo_fixture.h"
#include "support/frames.h"
#include "support/png_file.h"

namespace {

// Keeps the hash of every frame it is shown, taking frames in place or as copies.
class HashKeeper : public vga::Backend {
 public:
  explicit HashKeeper(bool views) : views_(views) {}
  void Show(const vga::Frame& frame) override { hashes.push_back(host::FrameHash(frame)); }
  // Fixed for the keeper's lifetime, so one class can stand in for both kinds of backend.
  bool TakesViews() const override { return views_; }
  void ShowView(const vga::FrameView& frame) override { hashes.push_back(host::FrameHash(frame)); }
  // One entry for each call of Show or ShowView, in call order, so it can be compared element by
  // element with hashes collected elsewhere.
  std::vector<std::uint64_t> hashes;

 private:
  bool views_;
};

TEST(FastPath, FramesTakenInPlaceAreTheSnapshots) {
  struct Case {
    const char* name;
    std::uint8_t mode;
  };
  // 40 retraces: the text cursor blinks off and on again.
  const Case cases[] = {{"text", vga::kModeText}, {"graphics", vga::kModeGraphics}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vga::Reset();
    if (c.mode == vga::kModeGraphics) vga::SetMode(vga::kModeGraphics);
    // Both kinds hang on one fanout, so each retrace has to serve a taker of views and a taker of
    // copies together.
    HashKeeper in_place(true), copied(false);
    host::Fanout fanout;
    fanout.Add(&in_place);
    fanout.Add(&copied);
    vga::Attach(nullptr, &fanout);
    std::vector<std::uint64_t> snapshots;
    std::mt19937 random(7);
    for (int n = 0; n < 40; ++n) {
      // Both memories change in either mode, at random places and with repeatable values. The DAC
      // gets one byte after its index, so only the first component of entry n changes.
      vga::GraphicsMemory()[random() % vga::kScreenBytes] = static_cast<std::uint8_t>(random());
      vga::TextMemory()[random() % vga::kTextBytes] = static_cast<std::uint8_t>(random());
      vga::Out(vga::kDacWriteIndex, static_cast<std::uint8_t>(n));
      vga::Out(vga::kDacData, static_cast<std::uint8_t>(random()));
      vga::Frame frame;
      // Taken before the wait, because the retrace hands on the frame that ends there; a snapshot
      // taken after it would belong to the next frame.
      vga::Snapshot(frame);
      snapshots.push_back(host::FrameHash(frame));
      vga::WaitForRetrace();
    }
    // The fanout and the keepers are locals of this pass, so the adapter must let go of them
    // before they are destroyed.
    vga::Attach(nullptr, nullptr);
    EXPECT_EQ(in_place.hashes, snapshots);
    EXPECT_EQ(copied.hashes, snapshots);
    // Frames are counted once per retrace, not once per backend: 40, not 80.
    EXPECT_EQ(fanout.frames(), 40u);
  }
}

TEST(FastPath, HashLinesReadAsPrintfWritesThem) {
  // The lengths run from one digit, across the step from 9 to 10, to the 20 digits of the largest
  // 64-bit value.
  const std::uint64_t numbers[] = {1, 9, 10, 25481, 1000000, UINT64_MAX};
  const auto dir = qbtest::TempDir();
  const std::string path = (dir / "hashes").string();
  std::string expected;
  {
    host::HashOutput out(path, {});
    std::uint32_t seed = 0;
    for (const std::uint64_t n : numbers) {
      vga::Frame frame = qbtest::RandomGraphics(++seed);
      // Even seeds become text frames, here those numbered 9, 25481 and UINT64_MAX, so both mode
      // names are written.
      if (seed % 2 == 0) frame.mode = vga::kModeText;
      frame.number = n;
      out.Show(frame);
      char line[64];
      std::snprintf(line, sizeof line, "%" PRIu64 " %s %016" PRIx64 "\n", n,
                    host::ModeName(frame.mode), host::FrameHash(frame));
      expected += line;
    }
    out.Finish();
  }
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(written, expected);
}

// Frames as the demo makes them: text, new pictures, and runs that keep the rows above the
// message strip while the strip and the colours change.
std::vector<vga::Frame> demo_like_frames() {
  std::vector<vga::Frame> frames;
  frames.push_back(qbtest::TextFrame({"prompt", false, 0, 15, true, 0}, 1));
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    vga::Frame frame = qbtest::RandomGraphics(seed);
    for (int k = 0; k < 8; ++k) {
      // The frame is declared outside this loop, so changes pile up from one k to the next. The
      // lowest offset, at k = 7, is 679 bytes before the last, so everything ahead of the final
      // 680 bytes stays as the seed made it.
      frame.pixels[vga::kScreenBytes - 1 - k * 97] = static_cast<std::uint8_t>(k);
      // The mask wraps 63 to 0 and keeps the component within six bits.
      frame.dac[3 * k] = static_cast<std::uint8_t>((frame.dac[3 * k] + 1) & 63);
      frames.push_back(frame);
    }
  }
  frames.push_back(frames[2]);  // a top seen long before
  // Numbers name the files, so the repeated frame needs its own: 1 text frame, 24 graphics frames
  // and the repeat are numbered 1 to 26.
  for (std::size_t i = 0; i < frames.size(); ++i)
    frames[i].number = i + 1;
  return frames;
}

// A file that can't be opened reads as empty, so a missing one differs from any file with content.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FastPath, ParallelPngRunWritesTheSameFilesAsOneWriter) {
  const std::vector<vga::Frame> frames = demo_like_frames();
  const auto serial = qbtest::TempDir(), parallel = qbtest::TempDir();
  {
    host::PngOutput out(serial.string(), {}, 1);
    for (const vga::Frame& f : frames)
      out.Show(f);
    out.Finish();
  }
  {
    host::PngOutput out(parallel.string(), {}, 4);
    for (const vga::Frame& f : frames)
      out.Show(f);
    out.Finish();
  }
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(serial)) {
    ++files;
    const auto name = entry.path().filename();
    ASSERT_EQ(file_bytes(entry.path()), file_bytes(parallel / name)) << name;
  }
  EXPECT_EQ(files, frames.size());
  // The loop looks up only the names in the serial directory; this count rules out extra files in
  // the parallel one.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parallel), {}),
            static_cast<std::ptrdiff_t>(frames.size()));
  // And what they hold is each frame's indices and colour table.
  for (const vga::Frame& f : frames) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06" PRIu64 ".png", f.number);
    SCOPED_TRACE(name);
    host::IndexedImage image;
    host::ToIndexedImage(f, image);
    const qbtest::PngFile d = qbtest::ReadPng(parallel / name);
    ASSERT_EQ(d.width, image.width);
    ASSERT_EQ(d.height, image.height);
    EXPECT_TRUE(d.pixels == image.pixels);
    // Giving both ends of each range makes a difference in palette length fail too.
    EXPECT_TRUE(std::equal(d.palette.begin(), d.palette.end(), image.rgb.begin(), image.rgb.end()));
  }
}

TEST(FastPath, ParallelPngFailureIsAHostErrorNamingTheFile) {
  const auto dir = qbtest::TempDir();
  // A directory where frame 3 should go: its rename fails.
  std::filesystem::create_directory(dir / "frame-000003.png");
  // Stays empty if nothing is thrown, and the search for the file name then fails.
  std::string message;
  try {
    // Built inside the try, so an error from Show or from Finish is caught, and the output is
    // destroyed before the directory is searched for leftovers.
    host::PngOutput out(dir.string(), {}, 4);
    vga::Frame frame = qbtest::RandomGraphics(9);
    for (std::uint64_t n = 1; n <= 30; ++n) {
      frame.number = n;
      out.Show(frame);
    }
    out.Finish();
  } catch (const host::HostError& error) {
    message = error.message;
  }
  EXPECT_NE(message.find("frame-000003.png"), std::string::npos) << message;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

}  // namespace
