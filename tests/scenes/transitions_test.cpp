// The transitions: the shutter's rows and retraces, the fade-out per scene, and the two wipes
// that never wait for the retrace.
#include "scenes/transitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/lines.h"
#include "scenes/program_state.h"
#include "scenes/rainbow.h"
#include "support/demo_fixture.h"

namespace {

bool row_is(const std::uint8_t* page, int y, std::uint8_t colour) {
  return std::all_of(page + 320 * y, page + 320 * (y + 1),
                     [colour](std::uint8_t p) { return p == colour; });
}

class TransitionsTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
  }
};

TEST_F(TransitionsTest, ShutterClosesTheBandInTwoPasses) {
  // Colour 9 everywhere lets the rows blackened so far be told from the ones still waiting.
  std::memset(VgaScreen, 9, kPageBytes);
  MainPalette = qbtest::DistinctPalette();
  const Palette before = MainPalette;
  recorder.keep_frames = true;
  // Rows 45 to 178 are 134, and each costs one retrace.
  EXPECT_EQ(134u, RetracesDuring(ShutterWipe));
  ASSERT_EQ(134u, recorder.frames.size());

  // Frame k shows the rows drawn before the k-th wait.
  const auto& first = recorder.frames[0].pixels;
  EXPECT_TRUE(row_is(first.data(), 45, 0));
  EXPECT_TRUE(row_is(first.data(), 47, 9));
  EXPECT_TRUE(row_is(first.data(), 46, 9));
  const auto& down_done = recorder.frames[66].pixels;  // 67 rows: 45, 47, ... 177
  EXPECT_TRUE(row_is(down_done.data(), 177, 0));
  EXPECT_TRUE(row_is(down_done.data(), 178, 9));
  // The second pass starts at the bottom and climbs by two: frame 67 adds row 178, and frame 132
  // adds 178 - 2 x 65 = 48, leaving only row 46 for the last one.
  EXPECT_TRUE(row_is(recorder.frames[67].pixels.data(), 178, 0));
  const auto& one_left = recorder.frames[132].pixels;
  EXPECT_TRUE(row_is(one_left.data(), 48, 0));
  EXPECT_TRUE(row_is(one_left.data(), 46, 9));

  for (int y = 45; y <= 178; ++y)
    ASSERT_TRUE(row_is(VgaScreen, y, 0)) << "row " << y;
  EXPECT_TRUE(row_is(VgaScreen, 44, 9));
  EXPECT_TRUE(row_is(VgaScreen, 179, 9));

  // 134 turns of entries 1 to 254 toward lower numbers.
  for (int i = 1; i <= 254; ++i) {
    // Entry 1 ends with old entry 135, and entry 121 wraps round to old entry 1.
    const int from = 1 + (i - 1 + 134) % 254;
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(before[3 * from + c], MainPalette[3 * i + c]) << "entry " << i;
  }
}

TEST_F(TransitionsTest, FadeOutRetracesAndClearsPerScene) {
  struct Case {
    std::uint8_t scene;
    std::uint64_t retraces;
  };
  // Scene 4 waits once in each of its 64 steps and scenes 5 to 7 twice; the scenes listed with 0
  // skip the fade.
  for (const Case c : {Case{0, 0}, Case{3, 0}, Case{4, 64}, Case{5, 128}, Case{6, 128},
                       Case{7, 128}, Case{8, 0}}) {
    SCOPED_TRACE(testing::Message() << "scene " << int{c.scene});
    const Palette table = qbtest::DistinctPalette();
    ShowPalette(table);
    std::memset(VgaScreen, 5, kPageBytes);
    std::memset(VScreen1, 6, kPageBytes);
    std::memset(VScreen2, 7, kPageBytes);
    DiamondInit();
    SceneNumber = c.scene;
    EXPECT_EQ(c.retraces, RetracesDuring(FadeOutScene));

    Palette shown;
    ReadPalette(shown);
    // Without a fade the display keeps its old table, although MainPalette is black by then.
    EXPECT_EQ(c.retraces == 0 ? table : Palette{}, shown);
    EXPECT_EQ(Palette{}, MainPalette);
    for (PageHandle page : {VgaScreen, VScreen1, VScreen2})
      EXPECT_TRUE(std::all_of(page, page + kPageBytes, [](std::uint8_t p) { return p == 0; }));
  }
}

TEST_F(TransitionsTest, FadeOutTakesOneUnitAStep) {
  // Entries 0 and 255 are the ones the diamond's rotation leaves in place.
  Palette table{};
  // Components 1, 10 and 63 reach 0 after as many steps, which the checks below test around those
  // steps; one that is already 0 must stay there, not wrap to 255.
  SetEntry(table, 0, 10, 63, 1);
  SetEntry(table, 255, 63, 2, 10);
  ShowPalette(table);
  DiamondInit();
  SceneNumber = 4;
  recorder.clear();
  FadeOutScene();
  ASSERT_EQ(64u, recorder.count());
  // dacs[k] is the table shown after step k (step 64's shows after the last wait).
  const auto component = [&](int step, int entry, int c) {
    return recorder.dacs[static_cast<std::size_t>(step)][3 * entry + c];
  };
  EXPECT_EQ(1, component(9, 0, 0));
  EXPECT_EQ(0, component(10, 0, 0));
  EXPECT_EQ(0, component(11, 0, 0));
  EXPECT_EQ(0, component(1, 0, 2));
  EXPECT_EQ(1, component(62, 0, 1));
  EXPECT_EQ(0, component(63, 0, 1));
  EXPECT_EQ(53, component(10, 255, 0));
  EXPECT_EQ(0, component(10, 255, 2));
  // Index 63 is the last of the 64 recorded tables. Since 63 is the largest component, all must be
  // black by then.
  EXPECT_EQ(Palette{}, recorder.dacs[63]);
}

TEST_F(TransitionsTest, FadeOutOfTheRainbowTurnsTheWholePaletteAndFeedsNothing) {
  ShowPalette(qbtest::DistinctPalette());
  RainbowSetup();
  // Read after RainbowSetup, so whatever the setup does to MainPalette is part of the starting
  // point.
  const Palette start = MainPalette;
  SceneNumber = 7;
  recorder.clear();
  FadeOutScene();
  EXPECT_EQ(0, FrameCounter);
  // After step 1: entries 1 to 255 one place down, every component one lower.
  const Palette& first = recorder.dacs[2];
  for (int i = 1; i <= 255; ++i) {
    // No floor at 0 is applied in the expectation, so it needs every start component to be at
    // least 1.
    const int from = i == 255 ? 1 : i + 1;
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(start[3 * from + c] - 1, first[3 * i + c]) << "entry " << i;
  }
}

TEST_F(TransitionsTest, WipesPaintCyclingColoursThenClear) {
  struct Case {
    const char* name;
    void (*paint)();
    void (*wipe)();
    int lines, colours;
    bool rows;
  };
  for (const Case c : {Case{"rows", PaintWipeRows, RowWipe, 200, 10, true},
                       Case{"columns", PaintWipeColumns, ColumnWipe, 320, 15, false}}) {
    SCOPED_TRACE(c.name);
    // 99 lies outside both colour cycles, so a line left unpainted fails.
    std::memset(VgaScreen, 99, kPageBytes);
    c.paint();
    for (int i = 0; i < c.lines; ++i) {
      // Colours count from 1, not 0: rows 0 to 9 use 1 to 10 and row 10 starts over at 1, while
      // the columns start over at column 15.
      const auto expected = static_cast<std::uint8_t>(i % c.colours + 1);
      const int along = c.rows ? 320 : 200;
      for (int j = 0; j < along; ++j) {
        const int x = c.rows ? j : i, y = c.rows ? i : j;
        ASSERT_EQ(expected, VgaScreen[x + 320 * y]) << "line " << i;
      }
    }

    const Palette table = qbtest::DistinctPalette();
    ShowPalette(table);
    // The page is refilled so that the wipe has something to clear in every pixel.
    std::memset(VgaScreen, 99, kPageBytes);
    EXPECT_EQ(0u, RetracesDuring(c.wipe));
    EXPECT_TRUE(
        std::all_of(VgaScreen, VgaScreen + kPageBytes, [](std::uint8_t p) { return p == 0; }));
    Palette shown;
    ReadPalette(shown);
    EXPECT_EQ(table, shown);
  }
}

}  // namespace
