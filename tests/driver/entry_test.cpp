// The program's two ends: the start-up fades of the text screen and the early stop when the
// font is missing.
#include <gtest/gtest.h>

#include "driver/entry.h"
#include "gfx/pages.h"
#include "support/demo_fixture.h"

namespace {

class EntryTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    recorder.keep_frames = true;
  }
};

TEST_F(EntryTest, MissingFontStopsBeforeAnyTitleCardInBlackGraphicsMode) {
  const auto dir = qbtest::TempDir();
  qbtest::CopyData(dir);
  std::filesystem::remove(dir / "mirran.004");
  runtime::SetDataDirectory(dir);
  std::string report;
  EXPECT_EQ(qbtest::RunErrorOf([] { DemoMain(); }, &report), 2);
  EXPECT_EQ(report, "Runtime error 002 at LoadFont(mirran.004).");
  EXPECT_EQ(runtime::OpenedFiles(), std::vector<std::string>{"mirran.004"});

  // The start-up ran: the text screen went white in 64 frames and black in 64 more.
  ASSERT_EQ(recorder.frames.size(), 128u);
  for (const vga::Frame& f : recorder.frames)
    EXPECT_EQ(f.mode, vga::kModeText);
  const auto all = [](const vga::Frame& f, std::uint8_t v) {
    return std::all_of(f.dac.begin(), f.dac.end(), [&](std::uint8_t c) { return c == v; });
  };
  EXPECT_FALSE(all(recorder.frames[0], 63));
  EXPECT_TRUE(all(recorder.frames[63], 63));  // white from frame 64
  EXPECT_TRUE(all(recorder.frames[64], 63));
  EXPECT_TRUE(all(recorder.frames[126], 1));
  EXPECT_TRUE(all(recorder.frames[127], 0));  // black in frame 128

  // What the display shows now: the 320 x 200 mode, every pixel colour 0, which is black.
  EXPECT_EQ(vga::CurrentMode(), vga::kModeGraphics);
  EXPECT_EQ(std::count(VgaScreen, VgaScreen + kPageBytes, 0), kPageBytes);
  std::uint8_t r, g, b;
  GetColor(0, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

}  // namespace
