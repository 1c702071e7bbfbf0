// The rainbow: the table's ramps, and the stream that RainbowStep feeds into entries 1 to 120.
#include "scenes/rainbow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

// Holds the components as int, so that differences can go negative and values print as numbers,
// not characters.
struct Colour {
  int r, g, b;
  bool operator==(const Colour&) const = default;
};

Colour entry_of(const Palette& p, int i) {
  return {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
}

// Lets GoogleTest show the three numbers when a comparison fails.
void PrintTo(const Colour& c, std::ostream* os) {
  *os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class RainbowTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
    // The table gets distinct colours before the set-up reads it, so any entry that later moves
    // can be traced to its origin.
    ShowPalette(qbtest::DistinctPalette());
    EXPECT_EQ(0u, RetracesDuring(RainbowSetup));
    // Kept as the state before the first step, which the tests compare moved and untouched entries
    // with.
    start = MainPalette;
  }
  Palette start;
};

TEST_F(RainbowTest, TableRamps) {
  struct Case {
    int index;
    Colour colour;
  };
  for (const Case c :
       {Case{0, {0, 0, 0}}, Case{31, {0, 0, 62}}, Case{32, {0, 0, 63}}, Case{95, {0, 63, 1}},
        Case{127, {31, 63, 0}}, Case{128, {63, 63, 0}}, Case{160, {63, 63, 63}},
        Case{223, {63, 0, 1}}, Case{224, {63, 0, 0}}, Case{246, {19, 0, 0}}, Case{255, {1, 0, 0}}})
    EXPECT_EQ(c.colour, entry_of(RainbowTable, c.index)) << "entry " << c.index;

  // Neighbours differ by at most 2 in all, except the jump from yellow-green to yellow.
  for (int i = 1; i < 256; ++i) {
    const Colour a = entry_of(RainbowTable, i - 1), b = entry_of(RainbowTable, i);
    const int change = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    // Entry 127 is (31, 63, 0) and entry 128 is (63, 63, 0), a change of 32.
    if (i != 128) {
      EXPECT_LE(change, 2) << "entries " << i - 1 << " and " << i;
    }
  }
}

TEST_F(RainbowTest, SetupReadsTheColourTable) {
  EXPECT_EQ(qbtest::DistinctPalette(), MainPalette);
  EXPECT_EQ(0, FrameCounter);
}

TEST_F(RainbowTest, FirstCall) {
  EXPECT_EQ(2u, RetracesDuring(RainbowStep));
  EXPECT_EQ(1, FrameCounter);
  EXPECT_EQ((Colour{0, 0, 0}), entry_of(MainPalette, 120));
  // Entries 2 to 120 each move down one place, which frees 120 for the next table colour.
  for (int i = 1; i <= 119; ++i)
    ASSERT_EQ(entry_of(start, i + 1), entry_of(MainPalette, i)) << "entry " << i;
  // Entries 128 to 253 turn as a closed ring, with 253 taking the old 128. Nothing new is fed in
  // here.
  for (int i = 128; i <= 253; ++i)
    ASSERT_EQ(entry_of(start, i == 253 ? 128 : i + 1), entry_of(MainPalette, i)) << "entry " << i;
  Palette shown;
  ReadPalette(shown);
  EXPECT_EQ(MainPalette, shown);
}

TEST_F(RainbowTest, IndexWrapsAfterEntry246) {
  for (int call = 1; call <= 246; ++call)
    RainbowStep();
  // Call 247 feeds entry 246 and sets the index back to 0, so entries 247 to 255 of the table are
  // never fed.
  RainbowStep();
  EXPECT_EQ(0, FrameCounter);
  EXPECT_EQ(entry_of(RainbowTable, 246), entry_of(MainPalette, 120));
  RainbowStep();
  EXPECT_EQ(1, FrameCounter);
  EXPECT_EQ(entry_of(RainbowTable, 0), entry_of(MainPalette, 120));
}

TEST_F(RainbowTest, StreamAfterManyCalls) {
  constexpr int kCalls = 300;  // the window of entries 1 to 120 spans the wrap at call 247
  for (int call = 1; call <= kCalls; ++call)
    RainbowStep();
  // Entry k holds the colour fed in call kCalls - 120 + k; call m feeds table entry (m - 1) % 247.
  for (int k = 1; k <= 120; ++k) {
    // Entry 1 comes from call 181 and table entry 180. Entry 67 comes from call 247 and table
    // entry 246, and entry 68 starts again at table entry 0.
    const int call = kCalls - 120 + k;
    ASSERT_EQ(entry_of(RainbowTable, (call - 1) % 247), entry_of(MainPalette, k)) << "entry " << k;
  }
  // These lie outside both moving ranges, so even 300 calls must leave them alone.
  for (int i : {0, 121, 122, 123, 124, 125, 126, 127, 254, 255})
    EXPECT_EQ(entry_of(start, i), entry_of(MainPalette, i)) << "entry " << i;
}

}  // namespace
