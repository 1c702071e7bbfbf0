// The credits roll: the set-up, the column that rises one row a frame and refills from row 199,
// lines 13 rows apart, and lightning that is lit for exactly one frame as the generator decides.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "driver/credits.h"
#include "font/font.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "picture/picture.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

constexpr int kLeft = 95, kRight = 225;  // the column, right edge exclusive

// Every printable code but the space is a solid 10 x 10 cell, so a line's ink is exactly its
// cells and glyph row r shows in colour r + 6.
class CreditsTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
    FontBufferSize = kFontBytes;
    FontBuffer = runtime::GetMem(kFontBytes, "test");
    std::memset(FontBuffer, 0, kFontBytes);
    std::memset(FontBuffer + 100, 1, (126 - 32) * 100);
  }
  void TearDown() override {
    FreeFont();
    DemoTest::TearDown();
  }
};

TEST_F(CreditsTest, SetupShowsThePictureWithTheLightningEntriesBlack) {
  FlashFlag = 1;
  EXPECT_EQ(RetracesDuring([] { CreditsSetup(); }), 2u);  // the loader's ShowPalette and ours
  EXPECT_EQ(FlashFlag, 0);
  EXPECT_EQ(0, std::memcmp(VgaScreen, VScreen1, kPageBytes));
  Palette dac;
  ReadPalette(dac);
  EXPECT_EQ(dac, MainPalette);
  for (int i = 0; i < 768; ++i) {
    const bool lightning = i >= 3 * 201 && i < 3 * 205;
    ASSERT_EQ(dac[i], lightning ? 0 : PicturePalette[i]) << "byte " << i;
  }
}

TEST_F(CreditsTest, ColumnRisesOneRowAFrameAndRefillsFromItsLastRow) {
  auto colour = [](int x, int y) {
    return static_cast<std::uint8_t>(y == 199 ? 250 : 20 + y + x % 3);
  };
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      VScreen1[x + 320 * y] = colour(x, y);
  }
  std::memset(VgaScreen, 7, kPageBytes);
  RandomSeed = 0;  // draws 0: no lightning
  recorder.keep_frames = true;
  EXPECT_EQ(RetracesDuring([] { CreditLine(" "); }), 13u);
  EXPECT_EQ(RandomSeed, 1u) << "one number drawn";

  // The frame that ends at step s shows the column as step s - 1 left it.
  auto shifted = [&](int x, int y, int steps) {
    const bool in_column = x >= kLeft && x < kRight && y < 199;
    return in_column ? colour(x, std::min(y + steps, 199)) : colour(x, y);
  };
  ASSERT_EQ(recorder.frames.size(), 13u);
  for (int s = 2; s <= 13; ++s) {
    const auto& frame = recorder.frames[static_cast<std::size_t>(s - 1)];
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool shown = x >= kLeft && x < kRight && y < 199;
        ASSERT_EQ(frame.pixels[x + 320 * y], shown ? shifted(x, y, s - 1) : 7)
            << "step " << s << " at " << x << "," << y;
      }
    }
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      ASSERT_EQ(VScreen1[x + 320 * y], shifted(x, y, 13)) << x << "," << y;
      const bool shown = x >= kLeft && x < kRight && y < 199;
      ASSERT_EQ(VgaScreen[x + 320 * y], shown ? shifted(x, y, 13) : 7) << x << "," << y;
    }
  }
}

TEST_F(CreditsTest, LinesStandThirteenRowsApartAndAreCutAtTheColumnEdge) {
  std::memset(VgaScreen, 7, kPageBytes);
  const std::string long_line(30, 'A');
  // Tops of the lines' cells after the last call; glyph row 9 never gets past the clip at 197.
  struct Line {
    std::string text;
    int top;
  };
  const std::vector<Line> lines = {{"A", 161}, {long_line, 174}, {" ", 187}};
  for (const Line& line : lines)
    CreditLine(line.text);

  std::vector<std::uint8_t> expected(kPageBytes, 7);
  for (int y = 0; y < 199; ++y) {
    for (int x = kLeft; x < kRight; ++x)
      expected[x + 320 * y] = 0;
  }
  for (const Line& line : lines) {
    if (line.text == " ") continue;
    const int right = std::min<int>(kLeft + 7 * static_cast<int>(line.text.size()) + 3, kRight);
    for (int r = 0; r < 9; ++r) {
      for (int x = kLeft; x < right; ++x)
        expected[x + 320 * (line.top + r)] = static_cast<std::uint8_t>(r + 6);
    }
  }
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      ASSERT_EQ(VgaScreen[x + 320 * y], expected[x + 320 * y]) << x << "," << y;
  }
}

// What the lightning entries show in one frame.
enum class Sky { Dark, Lit, LitWithBackground, Broken };

Sky sky_of(const Palette& dac) {
  static constexpr std::uint8_t kLit[] = {63, 63, 63, 31, 31, 63, 0, 0, 63, 0, 0, 31};
  const bool dark = std::all_of(dac.begin() + 3 * 201, dac.begin() + 3 * 205,
                                [](std::uint8_t c) { return c == 0; });
  const bool lit = std::equal(std::begin(kLit), std::end(kLit), dac.begin() + 3 * 201);
  const bool background_dark = dac[0] == 0 && dac[1] == 0 && dac[2] == 0;
  const bool background_lit = dac[0] == 63 && dac[1] == 63 && dac[2] == 63;
  if (dark && background_dark) return Sky::Dark;
  if (lit && background_dark) return Sky::Lit;
  if (lit && background_lit) return Sky::LitWithBackground;
  return Sky::Broken;
}

class LightningTest : public CreditsTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(LightningTest, FlashesAsTheGeneratorDecidesForOneFrameEach) {
  for (int i = 0; i < 256; ++i) {
    const bool dark = i == 0 || (i >= 201 && i <= 204);
    SetEntry(MainPalette, static_cast<std::uint8_t>(i),
             static_cast<std::uint8_t>(dark ? 0 : i % 64),
             static_cast<std::uint8_t>(dark ? 0 : i / 4), dark ? 0 : 40);
  }
  ShowPalette(MainPalette);
  const Palette picture = MainPalette;
  recorder.clear();

  // The sky that every frame should show, from the generator's own sequence.
  constexpr int kLines = 60;
  RandomSeed = GetParam();
  std::vector<Sky> expected;
  Sky shown = Sky::Dark;
  int flashes = 0, background_flashes = 0;
  for (int line = 0; line < kLines; ++line) {
    if (shown != Sky::Dark) {
      expected.push_back(shown);
      shown = Sky::Dark;
    }
    expected.insert(expected.end(), 13, Sky::Dark);
    if (Random(100) > 70) {
      const bool background = Random(100) > 80;
      expected.push_back(Sky::Dark);
      shown = background ? Sky::LitWithBackground : Sky::Lit;
      ++flashes;
      background_flashes += background;
    }
  }
  expected.push_back(shown);  // a last flash stays on after the last line
  const std::uint32_t seed_after = RandomSeed;
  ASSERT_GT(flashes, 3);
  ASSERT_GT(background_flashes, 0);

  RandomSeed = GetParam();
  for (int line = 0; line < kLines; ++line)
    CreditLine(" ");
  WaitRetrace();
  EXPECT_EQ(RandomSeed, seed_after) << "a second number only after lightning";

  ASSERT_EQ(recorder.count(), expected.size());
  for (std::size_t f = 0; f < expected.size(); ++f) {
    const Palette& dac = recorder.dacs[f];
    ASSERT_EQ(sky_of(dac), expected[f]) << "frame " << f + 1;
    ASSERT_TRUE(std::equal(dac.begin() + 3, dac.begin() + 3 * 201, picture.begin() + 3));
    ASSERT_TRUE(std::equal(dac.begin() + 3 * 205, dac.end(), picture.begin() + 3 * 205));
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LightningTest, ::testing::Values(0u, 12345u, 0xDEADBEEFu));

TEST_F(CreditsTest, NextLineTurnsAFlashOffAndBlacksTheBackground) {
  SetEntry(MainPalette, 0, 5, 6, 7);  // the picture's own background
  SetEntry(MainPalette, 201, 63, 63, 63);
  SetEntry(MainPalette, 204, 0, 0, 31);
  FlashFlag = 1;
  RandomSeed = 0;
  EXPECT_EQ(RetracesDuring([] { CreditLine(" "); }), 14u);
  EXPECT_EQ(FlashFlag, 0);
  Palette dac;
  ReadPalette(dac);
  for (int e : {0, 201, 202, 203, 204})
    EXPECT_EQ(dac[3 * e] | dac[3 * e + 1] | dac[3 * e + 2], 0) << "entry " << e;
}

TEST_F(CreditsTest, RollCarriesEveryLineOutOfTheTop) {
  RandomSeed = 0;
  int flashes = 0;
  bool last_flashed = false;
  for (int line = 0; line < 42; ++line) {
    last_flashed = Random(100) > 70;
    if (last_flashed) {
      ++flashes;
      Random(100);
    }
  }
  RandomSeed = 0;
  const std::uint64_t frames = RetracesDuring([] { RollCredits(); });
  EXPECT_EQ(frames, 42u * 13u + 2u * flashes - (last_flashed ? 1u : 0u));
  for (int y = 0; y < 200; ++y) {
    for (int x = kLeft; x < kRight; ++x)
      ASSERT_EQ(VScreen1[x + 320 * y], 0) << x << "," << y;
  }
}

}  // namespace
