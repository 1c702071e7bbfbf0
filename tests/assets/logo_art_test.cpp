// The logo's art: a sprite that fits the logo window, coloured so that turning entries 1 to 254
// moves colour through it, and a palette whose turning entries form one smooth, bright loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "assets.h"

namespace {

constexpr int kRampFirst = 1, kRampLast = 254, kRampLength = kRampLast - kRampFirst + 1;

struct Sprite {
  int width = 0, height = 0;
  const std::uint8_t* pixels = nullptr;
};

Sprite header(const Bytes& file) {
  return {file[0] | file[1] << 8, file[2] | file[3] << 8, file.data() + 4};
}

TEST(LogoArt, SpriteFitsTheLogoWindow) {
  const Bytes file = MakeLogoSprite();
  ASSERT_GE(file.size(), 4u);
  const Sprite s = header(file);
  EXPECT_GT(s.width, 0);
  EXPECT_LE(s.width, 249);
  EXPECT_GT(s.height, 0);
  EXPECT_LE(s.height, 29);
  EXPECT_EQ(file.size(), 4u + static_cast<std::size_t>(s.width) * s.height);
}

// Side by side, two pixels of the face are neighbouring entries of the ramp (cyclically), so a
// rotation of the ramp slides colour across the letters instead of flickering them.
TEST(LogoArt, FaceColoursRunAlongTheLetters) {
  const Bytes file = MakeLogoSprite();
  const Sprite s = header(file);
  auto in_ramp = [](int c) { return c >= kRampFirst && c <= kRampLast; };
  int pairs = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x + 1 < s.width; ++x) {
      const int a = s.pixels[y * s.width + x], b = s.pixels[y * s.width + x + 1];
      if (!in_ramp(a) || !in_ramp(b)) continue;
      const int step = (b - a + kRampLength) % kRampLength;
      EXPECT_TRUE(step == 1 || step == kRampLength - 1) << "at " << x << ", " << y;
      ++pairs;
    }
  }
  EXPECT_GT(pairs, 0);
}

TEST(LogoArt, PaletteIsOneSmoothBrightLoopOverBlack) {
  const Bytes p = MakeLogoPalette();
  ASSERT_EQ(p.size(), 768u);
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[1], 0);
  EXPECT_EQ(p[2], 0);
  for (int i = 0; i < 768; ++i)
    EXPECT_LE(p[i], 63) << "byte " << i;
  for (int e = kRampFirst; e <= kRampLast; ++e) {
    const int next = e == kRampLast ? kRampFirst : e + 1;
    for (int c = 0; c < 3; ++c)
      EXPECT_LE(std::abs(p[3 * e + c] - p[3 * next + c]), 2) << "entries " << e << " and " << next;
    // The scroller's text rows take ten neighbouring entries of the turning ramp: none may be dark.
    EXPECT_GE(std::max({p[3 * e], p[3 * e + 1], p[3 * e + 2]}), 48) << "entry " << e;
  }
}

TEST(LogoArt, MakersAreDeterministic) {
  EXPECT_EQ(MakeLogoSprite(), MakeLogoSprite());
  EXPECT_EQ(MakeLogoPalette(), MakeLogoPalette());
}

}  // namespace
