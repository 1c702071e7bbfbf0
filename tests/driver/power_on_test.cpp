// Power-on in the middle of a process: the demo run again from its start shows the very frames
// of a first run, whatever state an earlier run (complete or broken off) left behind.
#include <gtest/gtest.h>
#include <xxhash.h>

#include <vector>

#include "driver/power_on.h"
#include "runtime/runtime.h"
#include "support/demo_fixture.h"

namespace {

// The hash of every frame shown, up to an optional last one, where the run is broken off.
class FrameHashes : public vga::Backend {
 public:
  explicit FrameHashes(std::uint64_t last) : last_(last) {}
  void Show(const vga::Frame& frame) override {
    // Only what the frame's mode shows: the other buffer holds whatever an earlier frame left.
    std::uint64_t hash = frame.mode == vga::kModeGraphics
                             ? XXH3_64bits(frame.pixels.data(), frame.pixels.size())
                             : XXH3_64bits(frame.text.data(), frame.text.size()) ^ frame.cursor_on;
    hash = XXH3_64bits_withSeed(frame.dac.data(), frame.dac.size(), hash ^ frame.mode);
    hashes.push_back(hash);
    if (frame.number == last_) throw runtime::ProgramEnd{0};
  }
  std::vector<std::uint64_t> hashes;

 private:
  std::uint64_t last_;
};

std::vector<std::uint64_t> RunFromPowerOn(std::uint64_t last = 0) {
  FrameHashes backend(last);
  qbtest::RunDemo(backend);
  return backend.hashes;
}

TEST(PowerOn, ARunAfterAnotherShowsTheSameFrames) {
  const std::vector<std::uint64_t> first = RunFromPowerOn();
  ASSERT_EQ(first.size(), 25481u);
  // Broken off where pictures, sprites and the font are held and scene state is mid-flight: the
  // logo rise, picture one turning, the crossfade and the credits' lightning.
  for (std::uint64_t stop : {800u, 9000u, 19000u, 25000u}) {
    SCOPED_TRACE(stop);
    EXPECT_EQ(RunFromPowerOn(stop).size(), stop);
    EXPECT_EQ(RunFromPowerOn(), first);
  }
  PowerOn();
  EXPECT_EQ(runtime::HeapInUse(), 0u);
}

}  // namespace
