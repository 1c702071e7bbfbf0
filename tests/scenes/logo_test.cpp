// The logo rise: the clipped sprite draw, the entry from below the bottom edge frame by frame,
// and scene 1 up to its hand-over to scene 2, with no trail left on the display.
#include "scenes/logo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "driver/scroller.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"
#include "support/demo_fixture.h"

namespace {

constexpr int kLogoWidth = 249;
constexpr int kLogoHeight = 29;

// Every fifth pixel of a diagonal pattern is transparent, so an uncleared old logo would show
// through the holes of the new one.
std::uint8_t logo_pixel(int r, int c) {
  return static_cast<std::uint8_t>((r + 2 * c) % 5 == 0 ? 0 : 1 + (r * 31 + c) % 250);
}

std::vector<std::uint8_t> make_sprite(int width, int height, std::uint8_t (*pixel)(int r, int c)) {
  std::vector<std::uint8_t> s{
      static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
      static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8)};
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c)
      s.push_back(pixel(r, c));
  }
  return s;
}

// Rows 0 to last_row of the page hold the logo with its top at row y and colour 0 elsewhere.
void expect_logo_at(const std::uint8_t* page, int y, int last_row = 199) {
  for (int row = 0; row <= last_row; ++row) {
    for (int x = 0; x < 320; ++x) {
      const bool in_logo = row >= y && row < y + kLogoHeight && x >= 35 && x < 35 + kLogoWidth;
      const std::uint8_t want = in_logo ? logo_pixel(row - y, x - 35) : 0;
      ASSERT_EQ(page[x + 320 * row], want) << "logo at " << y << ": (" << x << ", " << row << ")";
    }
  }
}

class LogoTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
    logo_ = make_sprite(kLogoWidth, kLogoHeight, logo_pixel);
    LogoSprite = logo_.data();
  }
  void TearDown() override {
    LogoSprite = nullptr;
    DemoTest::TearDown();
  }
  std::vector<std::uint8_t> logo_;
};

TEST_F(LogoTest, EnterRaisesTheLogoFromBelowInSixtyOneSteps) {
  std::memset(VgaScreen, 0x77, kPageBytes);
  std::memset(VScreen1, 0x77, kPageBytes);
  // Distinct colours, some above 63: the working palette is the table's 6-bit reading of them.
  for (int i = 0; i < 256; ++i)
    SetEntry(LogoPalette, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
             static_cast<std::uint8_t>(63 - i / 4), static_cast<std::uint8_t>(1 + (i * 7) % 63));
  Palette want = LogoPalette;
  for (std::uint8_t& component : want)
    component &= 0x3F;
  for (int step = 0; step < 61; ++step)
    RotateDown(want, 1, 254);
  recorder.keep_frames = true;

  EXPECT_EQ(RetracesDuring(LogoEnter), 62u);

  EXPECT_EQ(LogoY, 139);
  EXPECT_EQ(MainPalette, want);
  Palette table;
  ReadPalette(table);
  EXPECT_EQ(table, want);
  // A frame shows the copy of the step before the one whose retrace ends it: frames 1 and 2 the
  // cleared display, frame 3 the first step's copy, which is row 199 alone.
  ASSERT_EQ(recorder.frames.size(), 62u);
  for (std::size_t k = 0; k < recorder.frames.size(); ++k) {
    SCOPED_TRACE(k + 1);
    expect_logo_at(recorder.frames[k].pixels.data(), k < 2 ? 200 : 201 - static_cast<int>(k));
  }
  expect_logo_at(VgaScreen, 139);
  for (int i = 320 * 180; i < kPageBytes; ++i)
    ASSERT_EQ(VScreen1[i], 0) << "page row " << i / 320;
}

TEST_F(LogoTest, SceneOneRisesTo15In124TicksAndHandsOverToSceneTwo) {
  LogoEnter();
  // The rise never goes below row 170 of the page.
  std::memset(VScreen1 + 320 * 171, 0x77, 320 * 29);
  SceneNumber = 1;
  int ticks = 0;
  std::uint64_t retraces = 0;
  while (SceneNumber == 1 && ticks < 200) {
    const std::uint64_t before = vga::RetraceCount();
    FrameTick();
    const std::uint64_t tick_retraces = vga::RetraceCount() - before;
    retraces += tick_retraces;
    ++ticks;
    ASSERT_EQ(LogoY, 139 - ticks);
    ASSERT_EQ(tick_retraces, SceneNumber == 2 ? 3u : 1u) << "tick " << ticks;
    expect_logo_at(VgaScreen, LogoY, 179);
  }
  EXPECT_EQ(ticks, 124);
  EXPECT_EQ(retraces, 126u);
  EXPECT_EQ(LogoY, 15);
  EXPECT_EQ(SceneNumber, 2);
  for (int i = 320 * 171; i < kPageBytes; ++i)
    ASSERT_EQ(VScreen1[i], 0x77) << "page row " << i / 320;
}

}  // namespace
