// Palette rotation and the scenes of rotation alone: the rotations' contract, the directions of
// picture one's bands, the box reveal's coverage and pace, and the two picture set-ups.
#include "scenes/rotation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

// Distinct red, green and blue in every entry, all within 1 to 63, no two entries alike.
Palette distinct_palette() {
  Palette p;
  for (int i = 0; i < 256; ++i) {
    // Red repeats every 64 entries and green changes every four, so the two together already tell
    // all 256 entries apart: entries 5 and 69 share red 5 but have green 62 and 46.
    p[3 * i] = static_cast<std::uint8_t>(i % 64);
    p[3 * i + 1] = static_cast<std::uint8_t>(63 - i / 4);
    p[3 * i + 2] = static_cast<std::uint8_t>(1 + (i * 7) % 63);
  }
  return p;
}

bool same_entry(const Palette& a, int i, const Palette& b, int j) {
  return std::memcmp(&a[3 * i], &b[3 * j], 3) == 0;
}

// kDown moves colours toward lower numbers, so entry i takes what entry i + 1 held; kUp is the
// reverse.
enum class Way { kDown, kUp };

// Where entry i of the rotated palette comes from.
int source_of(Way way, int first, int last, int i) {
  if (i < first || i > last) return i;
  // For 1 to 254 going down, entry 253 takes old entry 254 and entry 254 takes old entry 1, the
  // colour that wraps. With first equal to last, both ways give i itself.
  if (way == Way::kDown) return i == last ? first : i + 1;
  return i == first ? last : i - 1;
}

void rotate(Way way, Palette& p, int first, int last) {
  const auto f = static_cast<std::uint8_t>(first), l = static_cast<std::uint8_t>(last);
  if (way == Way::kDown) {
    RotateDown(p, f, l);
  } else {
    RotateUp(p, f, l);
  }
}

TEST(RotationTest, MovesEveryEntryOfItsRangeOnePlace) {
  struct Case {
    Way way;
    int first, last;
  };
  // One-entry ranges must change nothing, and ranges touching 0 or 255 catch an index that leaves
  // the byte range at either end.
  const Case cases[] = {
      {Way::kDown, 5, 5},   {Way::kUp, 5, 5},     {Way::kDown, 0, 255},   {Way::kUp, 0, 255},
      {Way::kDown, 1, 254}, {Way::kUp, 128, 253}, {Way::kDown, 254, 255}, {Way::kUp, 0, 1},
  };
  const Palette start = distinct_palette();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.way == Way::kDown ? "down " : "up ") << c.first << ".." << c.last);
    Palette p = start;
    rotate(c.way, p, c.first, c.last);
    for (int i = 0; i < 256; ++i)
      ASSERT_TRUE(same_entry(p, i, start, source_of(c.way, c.first, c.last, i))) << "entry " << i;
  }
}

TEST(RotationTest, FullTurnsAndOppositeTurnsGiveThePaletteBack) {
  const Palette start = distinct_palette();
  for (Way way : {Way::kDown, Way::kUp}) {
    Palette p = start;
    for (int n = 1; n <= 254; ++n) {
      rotate(way, p, 1, 254);
      // The range holds 254 distinct entries, so turn 254 is the first to bring each one home; an
      // earlier match would mean a turn that moved too far.
      if (n < 254) {
        ASSERT_NE(p, start) << n;
      }
    }
    EXPECT_EQ(p, start);
  }
  Palette p = start;
  RotateDown(p, 1, 254);
  RotateUp(p, 1, 254);
  EXPECT_EQ(p, start);
}

class RotationSceneTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
  }
  // Reads the table the display uses, which a step could leave out of date while MainPalette is
  // already turned.
  Palette ColourTable() {
    Palette p;
    ReadPalette(p);
    return p;
  }
};

TEST_F(RotationSceneTest, StepRoutinesTurnTheirRangeAndShowIt) {
  struct Case {
    const char* name;
    void (*step)();
    int last;
  };
  const Case cases[] = {{"LogoCycleStep", LogoCycleStep, 254},
                        {"PictureTwoStep", PictureTwoStep, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainPalette = distinct_palette();
    Palette want = MainPalette;
    for (int n = 0; n < 3; ++n) {
      RotateDown(want, 1, static_cast<std::uint8_t>(c.last));
      EXPECT_EQ(RetracesDuring(c.step), 2u);
      EXPECT_EQ(MainPalette, want);
      EXPECT_EQ(ColourTable(), want);
    }
  }
}

TEST_F(RotationSceneTest, PictureOneSwapsDirectionsEvery128Calls) {
  DirectionCounter = 0;
  MainPalette = distinct_palette();
  for (int call = 1; call <= 257; ++call) {
    SCOPED_TRACE(call);
    // Calls 1 to 128 form the first half, 129 to 256 the swapped one, and call 257 starts the
    // first half again, which leaves the counter at 1.
    const bool first_pair = (call - 1) % 256 < 128;
    const Palette before = MainPalette;
    ASSERT_EQ(RetracesDuring(PictureOneStep), 2u);
    const Way low = first_pair ? Way::kDown : Way::kUp;
    const Way high = first_pair ? Way::kUp : Way::kDown;
    for (int i = 0; i < 256; ++i) {
      // The bands are 1 to 120 and 128 to 253; for entries 0, 121 to 127, 254 and 255 source_of
      // returns the index itself, so they must stay put.
      const int from = i <= 127 ? source_of(low, 1, 120, i) : source_of(high, 128, 253, i);
      ASSERT_TRUE(same_entry(MainPalette, i, before, from)) << "entry " << i;
    }
  }
  EXPECT_EQ(DirectionCounter, 1);
  EXPECT_EQ(ColourTable(), MainPalette);
}

int g_palette_steps = 0;
void counted_palette_step() {
  ++g_palette_steps;
  RotateDown(MainPalette, 1, 254);
}

TEST_F(RotationSceneTest, BoxRevealCoversAllButColumn319In200Retraces) {
  // Values run from 1 to 251, never the 0 of a cleared display, so a pixel the reveal missed
  // cannot pass. Each row starts 69 values on from the one above (320 % 251), which exposes rows
  // shown at the wrong height.
  for (int i = 0; i < kPageBytes; ++i)
    VScreen1[i] = static_cast<std::uint8_t>(1 + i % 251);
  MainPalette = distinct_palette();
  Palette want = MainPalette;
  for (int n = 0; n < 100; ++n)
    RotateDown(want, 1, 254);
  recorder.keep_frames = true;
  g_palette_steps = 0;

  EXPECT_EQ(RetracesDuring([] { BoxReveal(counted_palette_step); }), 200u);

  EXPECT_EQ(g_palette_steps, 100);
  EXPECT_EQ(ColourTable(), want);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::uint8_t expected = x == 319 ? 0 : VScreen1[x + 320 * y];
      ASSERT_EQ(VgaScreen[x + 320 * y], expected) << "(" << x << ", " << y << ")";
    }
  }
  // The first outline, shown at the first retrace, is a slit of rows 99 and 100.
  ASSERT_FALSE(recorder.frames.empty());
  const auto& first = recorder.frames.front().pixels;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Widening this slit by 99 pixels on each side gives columns 0 to 318 and rows 0 to 199,
      // which explains the blank column 319.
      const bool slit = (y == 99 || y == 100) && x >= 99 && x <= 219;
      ASSERT_EQ(first[x + 320 * y], slit ? VScreen1[x + 320 * y] : 0)
          << "(" << x << ", " << y << ")";
    }
  }
}

// The page revealed on the display but for column 319, with the strip rows cleared on both.
void expect_revealed_with_clear_strip() {
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 319; ++x) {
      // Callers fill the page with 0x55 beforehand, so the zeros in rows 180 to 199 have to come
      // from the setup.
      if (y >= 180) {
        ASSERT_EQ(VScreen1[x + 320 * y], 0) << "page (" << x << ", " << y << ")";
      }
      ASSERT_EQ(VgaScreen[x + 320 * y], VScreen1[x + 320 * y]) << "(" << x << ", " << y << ")";
    }
  }
}

TEST_F(RotationSceneTest, PictureOneSetupRevealsAndKeepsTheCounter) {
  std::memset(VScreen1, 0x55, kPageBytes);
  // A value from the second half, so a setup that reset the counter to 0 would be noticed.
  DirectionCounter = 200;
  PictureOneSetup();
  EXPECT_EQ(DirectionCounter, 200);
  EXPECT_EQ(ColourTable(), MainPalette);
  expect_revealed_with_clear_strip();
}

TEST_F(RotationSceneTest, PictureTwoShowsItsOwnPaletteWithEntryZeroBlack) {
  std::memset(VScreen1, 0x55, kPageBytes);
  PictureTwoPalette = distinct_palette();
  SetEntry(PictureTwoPalette, 0, 10, 20, 30);
  Palette want = PictureTwoPalette;
  SetEntry(want, 0, 0, 0, 0);
  for (int n = 0; n < 100; ++n)
    RotateDown(want, 1, 255);

  PictureTwoSetup();

  EXPECT_EQ(MainPalette, want);
  EXPECT_EQ(ColourTable(), want);
  expect_revealed_with_clear_strip();
  // 300 steps exceed a full turn of the 255 entries, so a range that wrongly took in entry 0 would
  // by now have moved a colour into it.
  for (int n = 0; n < 300; ++n)
    PictureTwoStep();
  EXPECT_TRUE(same_entry(ColourTable(), 0, Palette{}, 0));
}

}  // namespace
