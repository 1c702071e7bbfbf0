// The flash sprites' art: each fits the rectangle the static scene saves under it, uses only
// transparency, the turning colours 16 to 31 (all of them) and the fixed colours 32 to 40, and
// is edged all round in fixed colours so that it stands out from the noise before it colours.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets.h"

namespace {

struct Case {
  const char* name;
  Bytes (*make)();
  int max_width, max_height;
};

const Case kCases[] = {
    {"One", MakeFlashSpriteOne, 278, 42},
    {"Two", MakeFlashSpriteTwo, 270, 72},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << "flash sprite " << c.name << ", at most " << c.max_width << " x " << c.max_height;
}

class FlashArt : public ::testing::TestWithParam<Case> {};

TEST_P(FlashArt, FitsItsRectangleInItsColours) {
  const Bytes file = GetParam().make();
  ASSERT_GE(file.size(), 4u);
  const int w = file[0] | file[1] << 8, h = file[2] | file[3] << 8;
  EXPECT_GT(w, 0);
  EXPECT_LE(w, GetParam().max_width);
  EXPECT_GT(h, 0);
  EXPECT_LE(h, GetParam().max_height);
  ASSERT_EQ(file.size(), 4u + static_cast<std::size_t>(w) * h);
  std::set<int> turning;
  for (std::size_t i = 4; i < file.size(); ++i) {
    const int c = file[i];
    ASSERT_TRUE(c == 0 || (c >= 16 && c <= 40)) << "colour " << c << " at byte " << i;
    if (c >= 16 && c <= 31) turning.insert(c);
  }
  EXPECT_EQ(turning.size(), 16u);
}

// No turning colour touches the noise (a transparent pixel or the sprite's edge): while 16 to
// 31 are still grey, the fixed outline keeps the shape apart from the grey noise.
TEST_P(FlashArt, TurningColoursAreEdgedInFixedColours) {
  const Bytes file = GetParam().make();
  const int w = file[0] | file[1] << 8, h = file[2] | file[3] << 8;
  auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= w || y >= h ? 0 : static_cast<int>(file[4 + y * w + x]);
  };
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int c = at(x, y);
      if (c < 16 || c > 31) continue;
      const bool touches =
          at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 || at(x, y + 1) == 0;
      ASSERT_FALSE(touches) << "colour " << c << " at " << x << ", " << y;
    }
  }
}

TEST_P(FlashArt, MakerIsDeterministic) {
  EXPECT_EQ(GetParam().make(), GetParam().make());
}

std::string case_name(const ::testing::TestParamInfo<Case>& param_info) {
  return param_info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Sprites, FlashArt, ::testing::ValuesIn(kCases), case_name);

}  // namespace
