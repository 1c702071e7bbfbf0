// The crossfade's art: one raw screen that shows two different pictures under the two palettes,
// palettes whose fades each take 40 to 63 ticks, a fire-ramp frame whose colours step evenly so
// the turning ramp chases round it, and black where the strip and the border column show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "assets.h"

namespace {

constexpr int kLookFirst = 11, kLookLast = 255;

int luminance(const Bytes& palette, int index) {
  return 2 * palette[3 * index] + 4 * palette[3 * index + 1] + palette[3 * index + 2];
}

TEST(CrossArt, EveryFadeTakesFortyToSixtyThreeTicks) {
  const Bytes a = MakeCrossPaletteA(), b = MakeCrossPaletteB();
  ASSERT_EQ(a.size(), 768u);
  ASSERT_EQ(b.size(), 768u);
  int first = 0, between = 0;
  for (int i = 3 * kLookFirst; i <= 3 * kLookLast + 2; ++i) {
    ASSERT_LE(a[i], 63) << "byte " << i;
    ASSERT_LE(b[i], 63) << "byte " << i;
    first = std::max(first, static_cast<int>(a[i]));
    between = std::max(between, std::abs(a[i] - b[i]));
  }
  EXPECT_GE(first, 40);
  EXPECT_LE(first, 63);
  EXPECT_GE(between, 40);
  EXPECT_LE(between, 63);
}

TEST(CrossArt, StripRowsAndBorderColumnStayBlack) {
  const Bytes screen = MakeCrossScreen();
  ASSERT_EQ(screen.size(), 64000u);
  for (int y = 180; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(screen[320 * y + x], 0) << "at " << x << ", " << y;
  for (int y = 0; y < 200; ++y)
    ASSERT_EQ(screen[320 * y + 319], 0) << "row " << y;
}

// Under each palette the screen is a detailed picture, and the two pictures differ over much
// of the screen, so the melt shows one image becoming another.
TEST(CrossArt, PalettesShowTwoDifferentPictures) {
  const Bytes screen = MakeCrossScreen();
  const Bytes a = MakeCrossPaletteA(), b = MakeCrossPaletteB();
  std::set<int> shades_a, shades_b;
  int pixels = 0, different = 0;
  for (int y = 0; y < 180; ++y) {
    for (int x = 0; x < 319; ++x) {
      const int i = screen[320 * y + x];
      if (i < kLookFirst) continue;
      ++pixels;
      shades_a.insert(luminance(a, i));
      shades_b.insert(luminance(b, i));
      if (std::abs(luminance(a, i) - luminance(b, i)) > 40) ++different;
    }
  }
  EXPECT_GT(pixels, 319 * 180 * 8 / 10);
  EXPECT_GE(shades_a.size(), 12u);
  EXPECT_GE(shades_b.size(), 12u);
  EXPECT_GT(different, pixels / 3);
}

// Going round the frame, neighbouring pixels hold the same fire colour or the next one (1 to 10
// cyclically), and all ten appear: the turning ramp then runs round it instead of flickering.
TEST(CrossArt, FrameStepsThroughTheFireRamp) {
  const Bytes screen = MakeCrossScreen();
  std::vector<int> ring;
  for (int x = 0; x < 319; ++x)
    ring.push_back(screen[x]);
  for (int y = 1; y < 180; ++y)
    ring.push_back(screen[320 * y + 318]);
  for (int x = 317; x >= 0; --x)
    ring.push_back(screen[320 * 179 + x]);
  for (int y = 178; y >= 1; --y)
    ring.push_back(screen[320 * y]);
  std::set<int> seen;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const int c = ring[k], next = ring[(k + 1) % ring.size()];
    ASSERT_GE(c, 1) << "frame pixel " << k;
    ASSERT_LE(c, 10) << "frame pixel " << k;
    const int step = (next - c + 10) % 10;
    EXPECT_TRUE(step <= 1 || step == 9) << "frame pixels " << k << " and " << k + 1;
    seen.insert(c);
  }
  EXPECT_EQ(seen.size(), 10u);
}

TEST(CrossArt, MakersAreDeterministic) {
  EXPECT_EQ(MakeCrossScreen(), MakeCrossScreen());
  EXPECT_EQ(MakeCrossPaletteA(), MakeCrossPaletteA());
  EXPECT_EQ(MakeCrossPaletteB(), MakeCrossPaletteB());
}

}  // namespace
