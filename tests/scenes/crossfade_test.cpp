// The crossfade: the raw screen and its sizes, the set-up's colour table, and the timing of the
// fades and swaps.
#include "scenes/crossfade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "support/data_dir_fixture.h"
#include "support/demo_fixture.h"

namespace {

constexpr std::uint8_t kRamp[11][3] = {{0, 0, 0},   {10, 0, 0},  {20, 0, 0}, {30, 0, 0},
                                       {40, 0, 0},  {50, 0, 0},  {60, 0, 0}, {63, 10, 0},
                                       {63, 25, 0}, {63, 40, 0}, {63, 63, 0}};

std::vector<std::uint8_t> raw_screen(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  return bytes;
}

// Entries 11 to 255 of a palette whose largest component there is `top`, with distinct channels.
Palette look(int top, int shift) {
  Palette p{};
  for (int i = 11; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      p[3 * i + c] = static_cast<std::uint8_t>((i * (c + 1) + shift) % (top + 1));
  return p;
}

// The ramp turned n places toward lower entries, as entries 1 to 10 show it.
bool ramp_turned(const Palette& p, int n) {
  for (int i = 1; i <= 10; ++i) {
    const int from = 1 + (i - 1 + n) % 10;
    for (int c = 0; c < 3; ++c)
      if (p[3 * i + c] != kRamp[from][c]) return false;
  }
  return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

bool same_look(const Palette& a, const Palette& b) {
  return std::equal(a.begin() + 33, a.end(), b.begin() + 33);
}

class CrossfadeTest : public qbtest::DataDirTest {
 protected:
  void SetUp() override {
    DataDirTest::SetUp();
    StartPages();
    qbtest::WriteFile(dir / "mirran.003", raw_screen(64000));
  }
  // Set-up with the given looks, then the recorder empty.
  void SetupWith(const Palette& a, const Palette& b) {
    CrossPaletteA = a;
    CrossPaletteB = b;
    CrossfadeSetup();
    recorder.clear();
  }
};

TEST_F(CrossfadeTest, RawScreenSizes) {
  struct Case {
    std::size_t size;
    int status;  // -1: no error
  };
  const auto expected = raw_screen(64000);
  for (const Case c : {Case{64000, -1}, Case{64001, -1}, Case{63999, 100}}) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes");
    qbtest::WriteFile(dir / "mirran.003", raw_screen(c.size));
    ClearScreen(0, VgaScreen);
    std::string report;
    EXPECT_EQ(c.status, qbtest::RunErrorOf(CrossfadeSetup, &report));
    if (c.status < 0) {
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), VgaScreen));
    } else {
      EXPECT_EQ("Runtime error 100 at CrossfadeSetup(mirran.003).", report);
      // The table was made black before the read.
      Palette shown;
      ReadPalette(shown);
      EXPECT_EQ(Palette{}, shown);
    }
  }
  std::filesystem::remove(dir / "mirran.003");
  EXPECT_EQ(2, qbtest::RunErrorOf(CrossfadeSetup));
}

TEST_F(CrossfadeTest, SetupShowsOnlyTheRamp) {
  std::memset(VScreen1, 5, kPageBytes);
  MainPalette.fill(33);
  CrossPaletteA = look(40, 0);
  CrossPaletteB = look(40, 9);
  const Palette a = CrossPaletteA, b = CrossPaletteB;
  EXPECT_EQ(1u, RetracesDuring(CrossfadeSetup));

  Palette ramp{};
  for (int i = 0; i <= 10; ++i)
    SetEntry(ramp, static_cast<std::uint8_t>(i), kRamp[i][0], kRamp[i][1], kRamp[i][2]);
  Palette shown;
  ReadPalette(shown);
  EXPECT_EQ(ramp, shown);
  EXPECT_EQ(ramp, CrossShown);
  EXPECT_EQ(Palette{}, MainPalette);
  EXPECT_TRUE(ramp_turned(CrossPaletteA, 0) && same_look(CrossPaletteA, a));
  EXPECT_TRUE(ramp_turned(CrossPaletteB, 0) && same_look(CrossPaletteB, b));
  EXPECT_EQ(CrossPaletteA, CrossTarget);
  EXPECT_EQ(1, CrossActive);
  EXPECT_TRUE(std::all_of(VScreen1, VScreen1 + 320 * 180, [](std::uint8_t p) { return p == 5; }));
  EXPECT_TRUE(std::all_of(VScreen1 + 320 * 180, VScreen1 + kPageBytes,
                          [](std::uint8_t p) { return p == 0; }));
}

TEST_F(CrossfadeTest, FadeOfDStepsLastsDPlusOneCalls) {
  // From black to A takes 30 changing calls; A to B differs by at most 12.
  Palette a = look(30, 0), b = a;
  for (int i = 11; i < 256; ++i)
    b[3 * i + 1] = static_cast<std::uint8_t>(std::max(0, a[3 * i + 1] - 12));
  SetupWith(a, b);
  struct Phase {
    int calls;
    std::uint8_t active_after;
  };
  int call = 0;
  for (const Phase phase : {Phase{31, 0}, Phase{13, 1}, Phase{13, 0}}) {
    for (int i = 1; i < phase.calls; ++i) {
      EXPECT_EQ(1u, RetracesDuring(CrossfadeStep));
      ++call;
      ASSERT_NE(phase.active_after, CrossActive) << "swapped early in call " << call;
      ASSERT_TRUE(ramp_turned(CrossShown, call % 10));
    }
    EXPECT_EQ(1u, RetracesDuring(CrossfadeStep));
    ++call;
    EXPECT_EQ(phase.active_after, CrossActive) << "call " << call;
    // The swap came after the call's palette was shown: the faded look with its ramp turned.
    Palette shown;
    ReadPalette(shown);
    EXPECT_TRUE(same_look(shown, phase.active_after == 0 ? CrossPaletteA : CrossPaletteB));
    EXPECT_TRUE(ramp_turned(shown, call % 10));
    EXPECT_EQ(phase.active_after == 0 ? CrossPaletteA : CrossPaletteB, CrossShown);
    EXPECT_EQ(phase.active_after == 0 ? CrossPaletteB : CrossPaletteA, CrossTarget);
    call = 0;  // the ramp starts again from the copied palette
  }
}

TEST_F(CrossfadeTest, EqualLooksSwapEveryCallAfterTheFirstFade) {
  const Palette a = look(3, 0);
  SetupWith(a, a);
  for (int call = 1; call <= 4; ++call)
    CrossfadeStep();
  ASSERT_EQ(0, CrossActive);
  for (int call = 1; call <= 6; ++call) {
    const std::uint8_t before = CrossActive;
    CrossfadeStep();
    EXPECT_NE(before, CrossActive) << "call " << call;
    // The ramp, reset by every swap, only ever shows its first turn.
    Palette shown;
    ReadPalette(shown);
    EXPECT_TRUE(ramp_turned(shown, 1));
  }
}

TEST_F(CrossfadeTest, BlackLookSwapsInTheFirstCall) {
  SetupWith(Palette{}, look(20, 0));
  CrossfadeStep();
  EXPECT_EQ(0, CrossActive);
  EXPECT_EQ(1u, recorder.count());
}

}  // namespace
