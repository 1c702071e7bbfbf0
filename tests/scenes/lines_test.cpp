// The bouncing line (scene 3) and the diamond (scene 4): what each call draws, how the ends
// bounce, the colour cycles, the clearing every 600 ticks, and the box the demo's fixed random
// sequence keeps them in.
#include "scenes/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/pages.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

using Page = std::vector<std::uint8_t>;

// Returns a copy, so later steps leave it as it was and it can serve as the base for the next
// expected picture.
Page display() {
  return Page(VgaScreen, VgaScreen + kPageBytes);
}

// The tests compare the display with pages that start as all zeros, so they rely on SetUp leaving
// it in colour 0.
class LinesTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
  }
};

// Entries 1 to 254 turned one place toward higher numbers and shown; 0 and 255 stay.
void expect_turned_up_and_shown(const Palette& before) {
  for (int i = 0; i < 256; ++i) {
    // Entry 1 takes what 254 held and every other moving entry takes its lower neighbour, so entry
    // 2 now holds the old entry 1.
    const int from = i == 0 || i == 255 ? i : i == 1 ? 254 : i - 1;
    for (int c = 0; c < 3; ++c)
      ASSERT_EQ(before[3 * from + c], MainPalette[3 * i + c]) << "entry " << i;
  }
  Palette shown;
  // The colour table is read back as well, since turning MainPalette without showing it would pass
  // the loop above.
  ReadPalette(shown);
  EXPECT_EQ(MainPalette, shown);
}

TEST_F(LinesTest, FirstTwoLinesAfterInit) {
  LinesInit();
  // Set after the set-up, with distinct colours, so that a turn by one place cannot go unnoticed.
  MainPalette = qbtest::DistinctPalette();
  Page expected(kPageBytes, 0);
  DrawLine(180, 100, 150, 140, 2, expected.data());
  EXPECT_EQ(1u, RetracesDuring(LinesStep));
  EXPECT_EQ(expected, display());
  // The counter is 1 after the set-up, so n calls leave it at n + 1 until the clearing call.
  EXPECT_EQ(2, FrameCounter);
  expect_turned_up_and_shown(qbtest::DistinctPalette());

  // The first line stays in the expected page, because a step adds to the display without wiping
  // it. The ends moved by (2, -2) and (2, 2) and the colour by one, all after the first line was
  // drawn.
  DrawLine(182, 98, 152, 142, 3, expected.data());
  LinesStep();
  EXPECT_EQ(expected, display());
}

TEST_F(LinesTest, FirstTwoDiamondsAfterInit) {
  DiamondInit();
  MainPalette = qbtest::DistinctPalette();
  Page expected(kPageBytes, 0);
  // The point (x, y) is the top corner, and the shape reaches 5 pixels to either side and 10 down.
  // The limits for the diamond depend on this.
  const auto diamond = [&](std::int16_t x, std::int16_t y, std::uint8_t c) {
    DrawLine(x, y, x + 5, y + 5, c, expected.data());
    DrawLine(x, y, x - 5, y + 5, c, expected.data());
    DrawLine(x - 5, y + 5, x, y + 10, c, expected.data());
    DrawLine(x + 5, y + 5, x, y + 10, c, expected.data());
  };
  diamond(160, 65, 1);
  EXPECT_EQ(1u, RetracesDuring(DiamondStep));
  EXPECT_EQ(expected, display());
  expect_turned_up_and_shown(qbtest::DistinctPalette());

  diamond(161, 64, 2);
  DiamondStep();
  EXPECT_EQ(expected, display());
}

// One coordinate moved onto a value next to its limits; every other one well inside.
struct BounceCase {
  const char* name;
  bool diamond;
  // Points into the program's own scene variables, so one test body can drive any of the
  // coordinates.
  std::uint16_t* coordinate;
  std::int8_t* step;
  // Unsigned like the coordinate itself, so a landing at -2 is written 65534.
  std::uint16_t lands_on;
  // The step before the call that lands, while step_out is the one that call must leave behind.
  std::int8_t step_in;
  std::int8_t step_out;
};

// GoogleTest finds this by argument type when it reports a failing case. The steps are widened to
// int because an int8_t would print as a character.
void PrintTo(const BounceCase& c, std::ostream* os) {
  *os << c.name << ": lands on " << c.lands_on << " with step " << int{c.step_in} << ", then "
      << int{c.step_out};
}

class BounceTest : public LinesTest, public ::testing::WithParamInterface<BounceCase> {};

// The coordinate starts one step short of lands_on, so the first call brings it exactly there.
// LineX1At3 starts at 5 with step -2, lands on 3, and must then have step 2, so the second call
// gives 5. LineX1At4 starts at 6, lands on 4 and keeps -2, so the second call gives 2.
TEST_P(BounceTest, NegatesOnlyBeyondALimit) {
  const BounceCase& c = GetParam();
  if (c.diamond) {
    // The set-up must come before the two assignments below, since it writes the starting ends and
    // steps and would undo them.
    DiamondInit();
  } else {
    LinesInit();
  }
  *c.step = c.step_in;
  *c.coordinate = static_cast<std::uint16_t>(c.lands_on - c.step_in);
  c.diamond ? DiamondStep() : LinesStep();
  EXPECT_EQ(c.lands_on, *c.coordinate);
  EXPECT_EQ(c.step_out, *c.step);
  // The coordinate is not corrected: the next call moves on from it.
  c.diamond ? DiamondStep() : LinesStep();
  // The cast keeps the sum in 16 bits: LineX1BelowZero goes from 65534 by 3 to 65537, which is 1
  // again.
  EXPECT_EQ(static_cast<std::uint16_t>(c.lands_on + c.step_out), *c.coordinate);
}

// The cases sit on both sides of each limit: 4 to 315 and 50 to 175 for the line, 8 to 310 and 50
// to 165 for the diamond. The diamond turns back sooner because its point is the top corner: at y
// 165 the bottom corner is already at 175.
INSTANTIATE_TEST_SUITE_P(
    Limits, BounceTest,
    ::testing::Values(BounceCase{"LineX1At4", false, &LineX1, &LineStepX1, 4, -2, -2},
                      BounceCase{"LineX1At3", false, &LineX1, &LineStepX1, 3, -2, 2},
                      BounceCase{"LineX1At315", false, &LineX1, &LineStepX1, 315, 1, 1},
                      BounceCase{"LineX1At316", false, &LineX1, &LineStepX1, 316, 1, -1},
                      BounceCase{"LineX1BelowZero", false, &LineX1, &LineStepX1, 65534, -3, 3},
                      BounceCase{"LineY1At50", false, &LineY1, &LineStepY1, 50, -1, -1},
                      BounceCase{"LineY1At49", false, &LineY1, &LineStepY1, 49, -1, 1},
                      BounceCase{"LineY1At175", false, &LineY1, &LineStepY1, 175, 2, 2},
                      BounceCase{"LineY1At176", false, &LineY1, &LineStepY1, 176, 2, -2},
                      BounceCase{"LineX2At3", false, &LineX2, &LineStepX2, 3, -1, 1},
                      BounceCase{"LineX2At316", false, &LineX2, &LineStepX2, 316, 3, -3},
                      BounceCase{"LineY2At49", false, &LineY2, &LineStepY2, 49, -2, 2},
                      BounceCase{"LineY2At176", false, &LineY2, &LineStepY2, 176, 1, -1},
                      BounceCase{"DiamondXAt8", true, &DiamondX, &DiamondStepX, 8, -1, -1},
                      BounceCase{"DiamondXAt7", true, &DiamondX, &DiamondStepX, 7, -1, 1},
                      BounceCase{"DiamondXAt310", true, &DiamondX, &DiamondStepX, 310, 1, 1},
                      BounceCase{"DiamondXAt311", true, &DiamondX, &DiamondStepX, 311, 1, -1},
                      BounceCase{"DiamondYAt50", true, &DiamondY, &DiamondStepY, 50, -1, -1},
                      BounceCase{"DiamondYAt49", true, &DiamondY, &DiamondStepY, 49, -1, 1},
                      BounceCase{"DiamondYAt165", true, &DiamondY, &DiamondStepY, 165, 1, 1},
                      BounceCase{"DiamondYAt166", true, &DiamondY, &DiamondStepY, 166, 1, -1}),
    [](const ::testing::TestParamInfo<BounceCase>& param_info) { return param_info.param.name; });

TEST_F(LinesTest, ColourCycles) {
  struct Case {
    bool diamond;
    std::uint8_t before, after;
  };
  // The line's cycle runs from 2 to 254 and skips 1, while the diamond's starts at 1. Neither
  // reaches 0 or 255, the two entries that the palette turn leaves in place.
  for (const Case c : {Case{false, 2, 3}, Case{false, 253, 254}, Case{false, 254, 2},
                       Case{true, 1, 2}, Case{true, 253, 254}, Case{true, 254, 1}}) {
    SCOPED_TRACE(testing::Message() << (c.diamond ? "diamond " : "line ") << int{c.before});
    // Without this the pixel checked below could be left over from an earlier case.
    ClearScreen(0, VgaScreen);
    if (c.diamond) {
      DiamondInit();
      // Assigned after the set-up, which puts the colour back to its first value.
      DiamondColor = c.before;
      DiamondStep();
      EXPECT_EQ(c.before, VgaScreen[160 + 320 * 65]);  // the top corner
      EXPECT_EQ(c.after, DiamondColor);
    } else {
      LinesInit();
      LineColor = c.before;
      LinesStep();
      EXPECT_EQ(c.before, VgaScreen[180 + 320 * 100]);  // the first end
      EXPECT_EQ(c.after, LineColor);
    }
  }
}

// The steps that the n-th change (from 1) draws from a generator that starts at seed 0.
std::vector<int> steps_of_change(int n) {
  // Four values are drawn per change, so the loop runs through the earlier changes as well and
  // only the last four values are returned. n must be at least 1, or there are no four values to
  // take.
  std::uint32_t seed = 0;
  std::vector<int> steps;
  for (int i = 0; i < 4 * n; ++i) {
    seed = seed * 134775813u + 1u;
    // The remainder 0 to 5 becomes 3 down to -2, and 0 is replaced by 1 so that an end never
    // stands still in one direction. A step of -3 cannot occur. The first change gives 3, -1, -2,
    // -1.
    const int step = 3 - static_cast<int>((seed >> 16) % 6);
    steps.push_back(step == 0 ? 1 : step);
  }
  return {steps.end() - 4, steps.end()};
}

TEST_F(LinesTest, ClearsAndTakesNewStepsInThe600thCall) {
  LinesInit();
  // Rows 44 and 181 lie just outside the cleared band and are never reached by the line.
  std::memset(VgaScreen + 320 * 44, 77, 320);
  std::memset(VgaScreen + 320 * 181, 77, 320);
  for (int call = 1; call < 600; ++call)
    LinesStep();
  ASSERT_EQ(600, FrameCounter);
  // A seed still at 0 shows that the 599 ordinary calls draw nothing from the generator.
  ASSERT_EQ(0u, RandomSeed);
  const auto band_is_clear = [] {
    return std::all_of(VgaScreen + 320 * 45, VgaScreen + 320 * 181,
                       [](std::uint8_t p) { return p == 0; });
  };
  // The band has to hold something first, or the check after the next call would prove nothing.
  ASSERT_FALSE(band_is_clear());

  LinesStep();
  // Whatever the 600th call drew is gone too, so the clearing comes after the drawing.
  EXPECT_TRUE(band_is_clear());
  EXPECT_TRUE(std::all_of(VgaScreen + 320 * 44, VgaScreen + 320 * 45,
                          [](std::uint8_t p) { return p == 77; }));
  EXPECT_TRUE(std::all_of(VgaScreen + 320 * 181, VgaScreen + 320 * 182,
                          [](std::uint8_t p) { return p == 77; }));
  EXPECT_EQ(1, FrameCounter);
  EXPECT_EQ(steps_of_change(1), (std::vector<int>{LineStepX1, LineStepY1, LineStepX2, LineStepY2}));

  // The 601st call starts the new fan: one line, where the 600th call left the ends.
  Page expected = display();
  // Ends and colour are read before the call, because LinesStep draws with the current values and
  // only then moves them on.
  DrawLine(static_cast<std::int16_t>(LineX1), static_cast<std::int16_t>(LineY1),
           static_cast<std::int16_t>(LineX2), static_cast<std::int16_t>(LineY2), LineColor,
           expected.data());
  LinesStep();
  EXPECT_EQ(expected, display());

  // Call 601 was made above, so these are 599 more and the last is the second clearing call.
  for (int call = 602; call <= 1200; ++call)
    LinesStep();
  EXPECT_EQ(1, FrameCounter);
  EXPECT_TRUE(band_is_clear());
  // The second change takes draws 5 to 8 of the same sequence, so the generator is not restarted
  // between changes.
  EXPECT_EQ(steps_of_change(2), (std::vector<int>{LineStepX1, LineStepY1, LineStepX2, LineStepY2}));
}

// Scene 3 lasts 4320 ticks (its seven messages: 760 + 470 + 580 + 970 + 430 + 400 + 710) and
// starts with the generator at seed 0; the diamond runs 1290 ticks of scene 4 and 64 fade steps.
TEST_F(LinesTest, FixedSequenceKeepsTheEndsInTheirBoxes) {
  LinesInit();
  // Each bound starts at the far end of the range, so the first point noted replaces it.
  int min_x = 65535, max_x = 0, min_y = 65535, max_y = 0;
  const auto note = [&](std::uint16_t x, std::uint16_t y) {
    min_x = std::min<int>(min_x, x);
    max_x = std::max<int>(max_x, x);
    min_y = std::min<int>(min_y, y);
    max_y = std::max<int>(max_y, y);
  };
  int changes = 0;
  for (int tick = 1; tick <= 4320; ++tick) {
    // Noted before the step, so these are the positions that the call really draws.
    note(LineX1, LineY1);
    note(LineX2, LineY2);
    LinesStep();
    // The counter is back at 1 only after a clearing call, one in 600, so 4320 ticks give 7.
    if (FrameCounter == 1) ++changes;
  }
  // An end turns only once it is past a limit, so with steps of up to 3 it can overshoot 4 to 315
  // and 50 to 175. Rows 47 to 178 still lie inside the cleared band of 45 to 180, so no line
  // leaves pixels behind.
  EXPECT_GE(min_x, 1);
  EXPECT_LE(max_x, 316);
  EXPECT_GE(min_y, 47);
  EXPECT_LE(max_y, 178);
  EXPECT_EQ(7, changes);

  DiamondInit();
  min_x = min_y = 65535;
  max_x = max_y = 0;
  for (int tick = 1; tick <= 1290 + 64; ++tick) {
    note(DiamondX, DiamondY);
    DiamondStep();
  }
  // With steps of one pixel the overshoot is exactly 1 on every side. The corners then reach x 2
  // to 316 and y 176 at most, still on the page.
  EXPECT_EQ(7, min_x);
  EXPECT_EQ(311, max_x);
  EXPECT_EQ(49, min_y);
  EXPECT_EQ(166, max_y);
}

// After a change of steps an end can sit a few pixels beyond the screen; the fixed sequence never
// does that, but such a line must still write nothing off the page.
TEST(LinesOffPageTest, DrawsOnlyThePartOnThePage) {
  struct Case {
    std::int16_t x1, y1, x2, y2;
  };
  constexpr int kGuard = 320 * 8;
  // One line crosses each edge (left, right, top, bottom) and the last cuts the top left corner.
  for (const Case c : {Case{-2, 100, 6, 103}, Case{313, 60, 321, 64}, Case{150, -3, 154, 4},
                       Case{40, 196, 44, 203}, Case{-3, -2, 3, 2}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    // The page lies between two guard areas of 8 rows, so a write just before or after it lands in
    // memory that the test can inspect.
    std::vector<std::uint8_t> memory(kGuard + kPageBytes + kGuard, 0);
    DrawLine(c.x1, c.y1, c.x2, c.y2, 9, memory.data() + kGuard);
    int written = 0;
    for (int i = 0; i < static_cast<int>(memory.size()); ++i) {
      if (memory[i] == 0) continue;
      ++written;
      const int offset = i - kGuard;
      ASSERT_TRUE(offset >= 0 && offset < kPageBytes) << "off the page at " << offset;
      const int x = offset % 320, y = offset / 320;
      // A pixel can be on the page and still be wrong. Unclipped, (-2, 100) would appear at (318,
      // 99), which this box test catches.
      ASSERT_TRUE(x >= std::min(c.x1, c.x2) && x <= std::max(c.x1, c.x2) &&
                  y >= std::min(c.y1, c.y2) && y <= std::max(c.y1, c.y2))
          << "wrapped to " << x << "," << y;
    }
    // Drawing nothing at all would pass the checks in the loop, so some part must appear.
    EXPECT_GT(written, 0);
  }
}

}  // namespace
