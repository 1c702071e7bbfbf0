// The static screen: the noise and its palette, the crackle of scene 9, the 800-tick flash cycle
// of scenes 10 and 12 with its two fades and the restore, and the one tick of scene 11.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "driver/scroller.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"
#include "scenes/static_screen.h"
#include "sprite/sprite.h"
#include "support/demo_fixture.h"

namespace {

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb entry(const Palette& p, int i) {
  return {p[3 * i], p[3 * i + 1], p[3 * i + 2]};
}

// Entries first to last of p after n turns toward lower numbers.
Palette turned(const Palette& p, int first, int last, int n) {
  // n need not be below the range's length: for 1 to 15 and n = 100, entry 1 takes entry 1 + 100 %
  // 15 = 11. Entries outside the range are copied unchanged.
  Palette out = p;
  const int len = last - first + 1;
  for (int i = first; i <= last; ++i) {
    const int from = first + (i - first + n) % len;
    for (int c = 0; c < 3; ++c)
      out[3 * i + c] = p[3 * from + c];
  }
  return out;
}

bool same_entries(const Palette& a, const Palette& b, int first, int last) {
  for (int i = 3 * first; i < 3 * (last + 1); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A record of w x h pixels, 0 (transparent) on the left column, colours 16 to 31 elsewhere.
Sprite make_sprite(int w, int h) {
  // Taken from the runtime's heap because free_record returns it with FreeMem. Four head bytes
  // hold width and height, low byte first; the pixels follow row by row.
  Sprite s = runtime::GetMem(static_cast<std::size_t>(w * h + 4), "test");
  s[0] = static_cast<std::uint8_t>(w);
  s[1] = static_cast<std::uint8_t>(w >> 8);
  s[2] = static_cast<std::uint8_t>(h);
  s[3] = static_cast<std::uint8_t>(h >> 8);
  for (int r = 0; r < h; ++r) {
    for (int k = 0; k < w; ++k)
      s[4 + r * w + k] = static_cast<std::uint8_t>(k == 0 ? 0 : 16 + (k + r) % 16);
  }
  return s;
}

void free_record(Sprite& s) {
  if (s == nullptr) return;
  // FreeMem is given the size the block was taken with, so it is rebuilt from the head: 8 x 5
  // gives 44 bytes. The head must therefore still be intact.
  const int w = s[0] | s[1] << 8, h = s[2] | s[3] << 8;
  runtime::FreeMem(s, static_cast<std::size_t>(w * h + 4));
  s = nullptr;
}

std::vector<std::uint8_t> display() {
  return {VgaScreen, VgaScreen + kPageBytes};
}

class StaticScreenTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
    FlashSpriteOne = make_sprite(8, 5);
    FlashSpriteTwo = make_sprite(6, 4);
  }
  void TearDown() override {
    // A test may stop in mid-flash with a saved background still held, so these are released too,
    // before the base class powers on again; null ones are skipped.
    for (Sprite* s : {&FlashSpriteOne, &FlashSpriteTwo, &SavedBackOne, &SavedBackTwo})
      free_record(*s);
    DemoTest::TearDown();
  }
  void Prepare() {
    StaticSetup();
    // Dropping the setup's frames makes recorder.dacs[0] the frame of the first step.
    recorder.clear();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      StaticStep();
  }
};

TEST_F(StaticScreenTest, SetupDrawsTheNoiseColumnByColumnAndRevealsIt) {
  constexpr std::uint32_t kSeed = 0x1234567u;
  RandomSeed = kSeed;
  FlashFlag = 0;
  CrossActive = 1;
  FrameCounter = 77;
  EXPECT_EQ(RetracesDuring([] { StaticSetup(); }), 200u);

  const std::uint32_t after = RandomSeed;
  // Rewinding the seed replays the same numbers, and comparing the final seeds also proves how
  // many were drawn. Columns have to be the outer loop, since the other order would put the same
  // numbers at other pixels.
  RandomSeed = kSeed;
  std::vector<std::uint8_t> noise(kPageBytes, 0);
  for (int x = 0; x < 320; ++x) {
    for (int y = 0; y < 180; ++y)
      noise[x + 320 * y] = static_cast<std::uint8_t>(Random(14) + 1);
  }
  EXPECT_EQ(RandomSeed, after) << "the noise draws 320 x 180 numbers, no more";
  EXPECT_EQ(std::vector<std::uint8_t>(VScreen1, VScreen1 + kPageBytes), noise);
  // The reveal's outlines end at column 318, so column 319 keeps the clearing's 0.
  auto revealed = noise;
  for (int y = 0; y < 200; ++y)
    revealed[319 + 320 * y] = 0;
  EXPECT_EQ(display(), revealed);

  EXPECT_EQ(FrameCounter, 0);
  EXPECT_EQ(CrossActive, 0);
  EXPECT_EQ(FlashFlag, 1);
  EXPECT_EQ(CrossShown, MainPalette);
  EXPECT_EQ(CrossTarget, MainPalette);
  Palette dac;
  ReadPalette(dac);
  EXPECT_EQ(dac, MainPalette);
}

TEST_F(StaticScreenTest, NoisePaletteTurnsDuringTheRevealAndTheFlashTargetDoesNot) {
  StaticSetup();
  Palette noise{};
  // Two equal grey ramps, entries 0 to 15 and 16 to 31, step by 4 from 0 to 60. Entries from 41 up
  // stay at the 0 of the initialiser.
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c)
      noise[3 * i + c] = noise[3 * (16 + i) + c] = static_cast<std::uint8_t>(4 * i);
  }
  const Rgb fixed[] = {{63, 63, 63}, {63, 32, 32}, {63, 0, 0}, {50, 0, 0}, {40, 0, 0},
                       {30, 0, 0},   {20, 0, 0},   {10, 0, 0}, {0, 0, 0}};
  for (int i = 0; i < 9; ++i) {
    noise[3 * (32 + i)] = fixed[i].r;
    noise[3 * (32 + i) + 1] = fixed[i].g;
    noise[3 * (32 + i) + 2] = fixed[i].b;
  }
  // 100 steps of the reveal, each turning both ramps once.
  EXPECT_EQ(MainPalette, turned(turned(noise, 1, 15, 100), 16, 31, 100));

  // The flash colours are expected unturned: the reveal moves MainPalette's second ramp by 100 %
  // 16 = 4 places, but LogoPalette must keep entry 16 at pure red.
  const Rgb flash[16] = {{63, 0, 0}, {63, 32, 0}, {63, 63, 0}, {32, 63, 0},
                         {0, 63, 0}, {0, 63, 32}, {0, 63, 63}, {0, 32, 63},
                         {0, 0, 63}, {32, 0, 63}, {63, 0, 63}, {32, 0, 32},
                         {0, 0, 63}, {0, 32, 0},  {0, 0, 32},  {32, 32, 0}};
  for (int i = 0; i < 256; ++i) {
    if (i >= 16 && i <= 31) {
      EXPECT_EQ(entry(LogoPalette, i), flash[i - 16]) << "entry " << i;
    } else {
      EXPECT_EQ(entry(LogoPalette, i), entry(noise, i)) << "entry " << i;
    }
  }
}

TEST_F(StaticScreenTest, SceneNineOnlyCrackles) {
  Prepare();
  const auto before = display();
  const Palette start = CrossShown;
  SceneNumber = 9;
  // More than the 800 ticks of a flash cycle, so a counter that ran in scene 9 would be caught.
  constexpr int kCalls = 1000;
  EXPECT_EQ(RetracesDuring([&] { Steps(kCalls); }), static_cast<std::uint64_t>(kCalls));
  EXPECT_EQ(display(), before);
  EXPECT_EQ(FrameCounter, 0);
  EXPECT_EQ(SavedBackOne, nullptr);
  ASSERT_EQ(recorder.count(), static_cast<std::uint64_t>(kCalls));
  // The frame that ends at the retrace of call n + 1 shows the table of call n.
  for (int n = 0; n < kCalls; ++n)
    ASSERT_EQ(recorder.dacs[static_cast<std::size_t>(n)], turned(start, 1, 15, n)) << "call " << n;
}

TEST_F(StaticScreenTest, FirstCallOfSceneTenGrabsDrawsAndStartsTheFade) {
  Prepare();
  // The picture before the call is needed twice: it is what the saved background has to hold,
  // which proves the grab came before the drawing, and it is the base of the expected display.
  const auto before = display();
  const std::size_t heap = runtime::HeapInUse();
  SceneNumber = 10;
  EXPECT_EQ(RetracesDuring([] { StaticStep(); }), 1u);

  EXPECT_EQ(FrameCounter, 1);
  EXPECT_EQ(CrossActive, 1);
  EXPECT_EQ(FlashFlag, 0);
  ASSERT_NE(SavedBackOne, nullptr);
  EXPECT_EQ(runtime::HeapInUse() - heap, 278u * 42u + 4u);
  EXPECT_EQ(SavedBackOne[0] | SavedBackOne[1] << 8, 278);
  EXPECT_EQ(SavedBackOne[2] | SavedBackOne[3] << 8, 42);
  for (int r = 0; r < 42; ++r) {
    for (int k = 0; k < 278; ++k) {
      ASSERT_EQ(SavedBackOne[4 + 278 * r + k], before[24 + k + 320 * (60 + r)]) << k << "," << r;
    }
  }
  auto expected = before;
  for (int r = 0; r < 5; ++r) {
    for (int k = 1; k < 8; ++k)
      expected[24 + k + 320 * (60 + r)] = FlashSpriteOne[4 + 8 * r + k];
  }
  EXPECT_EQ(display(), expected);
  // The target turned with the colours in the same call.
  EXPECT_TRUE(same_entries(CrossTarget, turned(LogoPalette, 16, 31, 1), 16, 31));
}

// The flash sprites' sizes: one well inside the grab, one larger than it, whose pixels outside
// the fixed rectangle stay after the restore.
class FlashCycleTest : public StaticScreenTest,
                       public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(FlashCycleTest, BothFadesEndWithinSixtyFourCallsAndTheRestoreIsExact) {
  // The fixture's sprite goes first, since overwriting the pointer would lose its block.
  free_record(FlashSpriteOne);
  const auto [w, h] = GetParam();
  FlashSpriteOne = make_sprite(w, h);
  Prepare();
  const auto before = display();
  const Palette grey = MainPalette;
  const std::size_t heap = runtime::HeapInUse();
  SceneNumber = 10;

  int call = 0;
  // The length of the fade is measured, not assumed. Components lie between 0 and 63, and a fade
  // still active after call 64 fails.
  while (true) {
    StaticStep();
    ++call;
    if (CrossActive == 0) break;
    ASSERT_LT(call, 64) << "fade to colour still running";
  }
  const Palette colours = CrossShown;
  EXPECT_TRUE(same_entries(CrossShown, CrossTarget, 16, 31));
  EXPECT_TRUE(same_entries(CrossShown, turned(LogoPalette, 16, 31, call), 16, 31));
  const auto flashed = display();

  // Once the fade is over the colours of 16 to 31 must stand still, unlike during it, when the
  // target turned once a call.
  while (call < 399) {
    StaticStep();
    ++call;
    ASSERT_TRUE(same_entries(CrossShown, colours, 16, 31)) << "call " << call;
  }
  EXPECT_EQ(display(), flashed);
  ASSERT_NE(SavedBackOne, nullptr);

  // call is 399 here, so the fade back begins with call 400; its last allowed call is 463, 64
  // calls in all.
  const int fade_back_start = call + 1;
  while (true) {
    StaticStep();
    ++call;
    if (CrossActive == 0) break;
    // Until the last call of the fade the sprite stays on the display and its background stays
    // saved; the restore and the release come together in that last call.
    ASSERT_NE(SavedBackOne, nullptr) << "call " << call;
    ASSERT_EQ(display(), flashed) << "call " << call;
    ASSERT_LT(call - fade_back_start, 63) << "fade back still running";
  }
  EXPECT_EQ(FlashFlag, 1);
  EXPECT_EQ(SavedBackOne, nullptr);
  EXPECT_EQ(runtime::HeapInUse(), heap);
  // The grey ramp turns from the first call of the fade back, that call included: an end at call
  // 450 would mean 51 turns.
  EXPECT_TRUE(same_entries(CrossShown, turned(grey, 16, 31, call - fade_back_start + 1), 16, 31));

  auto expected = before;
  for (int r = 0; r < h; ++r) {
    for (int k = 0; k < w; ++k) {
      const std::uint8_t p = FlashSpriteOne[4 + w * r + k];
      // Only the 278 x 42 grab is restored. The 280 x 44 sprite leaves its columns 278 and 279 and
      // rows 42 and 43 behind where they are not transparent; the 8 x 5 one leaves nothing.
      if (p != 0 && (k >= 278 || r >= 42)) expected[24 + k + 320 * (60 + r)] = p;
    }
  }
  EXPECT_EQ(display(), expected);
}

INSTANTIATE_TEST_SUITE_P(SpriteSizes, FlashCycleTest,
                         ::testing::Values(std::pair{8, 5}, std::pair{280, 44}));

TEST_F(StaticScreenTest, CallEightHundredEndsTheCycleAndTheNextStartsANewOne) {
  Prepare();
  SceneNumber = 10;
  Steps(799);
  EXPECT_EQ(FrameCounter, 799);
  EXPECT_EQ(CrossActive, 0);
  EXPECT_EQ(SavedBackOne, nullptr);
  // Call 800 only brings the counter back to 0; the grab belongs to the following call, the one
  // that takes it to 1.
  StaticStep();
  EXPECT_EQ(FrameCounter, 0);
  EXPECT_EQ(SavedBackOne, nullptr);
  StaticStep();
  EXPECT_EQ(FrameCounter, 1);
  EXPECT_NE(SavedBackOne, nullptr);
  EXPECT_EQ(CrossActive, 1);
}

TEST_F(StaticScreenTest, FirstTickOfSceneElevenRunsTheStepTwiceAndDrawsOnce) {
  Prepare();
  SceneNumber = 10;
  Steps(5);
  // Taken with sprite one already drawn, so it is this picture, not the bare noise, that the
  // second background has to hold.
  const auto before = display();
  const Palette shown = CrossShown;
  const std::size_t heap = runtime::HeapInUse();
  SceneNumber = 11;
  EXPECT_EQ(RetracesDuring([] { FrameTick(); }), 2u);

  EXPECT_EQ(SceneNumber, 12);
  EXPECT_EQ(FrameCounter, 7);
  EXPECT_TRUE(same_entries(CrossShown, turned(shown, 1, 15, 2), 1, 15));
  // A second grab would have taken a second block and caught the sprite.
  EXPECT_EQ(runtime::HeapInUse() - heap, 270u * 72u + 4u);
  ASSERT_NE(SavedBackTwo, nullptr);
  for (int r = 0; r < 72; ++r) {
    for (int k = 0; k < 270; ++k)
      ASSERT_EQ(SavedBackTwo[4 + 270 * r + k], before[15 + k + 320 * (100 + r)]) << k << "," << r;
  }
  auto expected = before;
  for (int r = 0; r < 4; ++r) {
    for (int k = 1; k < 6; ++k)
      expected[15 + k + 320 * (100 + r)] = FlashSpriteTwo[4 + 6 * r + k];
  }
  EXPECT_EQ(display(), expected);

  StaticStep();
  EXPECT_EQ(runtime::HeapInUse() - heap, 270u * 72u + 4u) << "scene 12 grabs nothing more";
}

TEST_F(StaticScreenTest, EntryZeroAndEntriesAboveThirtyOneNeverChange) {
  Prepare();
  const Palette start = CrossShown;
  SceneNumber = 10;
  Steps(3);
  SceneNumber = 11;
  // With the three steps before, 903 calls in all, more than one 800-tick cycle; the loop below
  // checks every table recorded since Prepare.
  Steps(900);
  ASSERT_FALSE(recorder.dacs.empty());
  for (const Palette& dac : recorder.dacs) {
    ASSERT_EQ(entry(dac, 0), entry(start, 0));
    ASSERT_TRUE(same_entries(dac, start, 32, 255));
  }
}

}  // namespace
