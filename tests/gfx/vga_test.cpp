// The emulated adapter: default colour tables, the mode switch, frames at each retrace and the
// text screen.
#include <gtest/gtest.h>

#include "gfx/vga.h"
#include "host/frame/frame_image.h"
#include "support/demo_fixture.h"

namespace {

using qbtest::DemoTest;
using Rgb = std::array<int, 3>;

Rgb entry(const std::array<std::uint8_t, vga::kDacBytes>& t, int i) {
  return {t[3 * i], t[3 * i + 1], t[3 * i + 2]};
}

TEST(VgaColorTable, TextColoursSitWhereTheAttributePaletteLooks) {
  const auto t = vga::DefaultColorTable(vga::kModeText);
  const struct {
    int index;
    Rgb rgb;
  } cases[] = {{0, {0, 0, 0}},     {1, {0, 0, 42}},    {4, {42, 0, 0}},
               {20, {42, 21, 0}},  {7, {42, 42, 42}},  {56, {21, 21, 21}},
               {57, {21, 21, 63}}, {62, {63, 63, 21}}, {63, {63, 63, 63}}};
  for (const auto& c : cases)
    EXPECT_EQ(entry(t, c.index), c.rgb) << c.index;
}

TEST(VgaColorTable, GraphicsTableHasColoursGreysAndHueCircles) {
  const auto t = vga::DefaultColorTable(vga::kModeGraphics);
  const struct {
    int index;
    Rgb rgb;
  } cases[] = {{0, {0, 0, 0}},     {6, {42, 21, 0}},  {15, {63, 63, 63}}, {16, {0, 0, 0}},
               {31, {63, 63, 63}}, {32, {0, 0, 63}},  {36, {63, 0, 63}},  {40, {63, 0, 0}},
               {44, {63, 63, 0}},  {48, {0, 63, 0}},  {52, {0, 63, 63}},  {55, {0, 16, 63}},
               {56, {31, 31, 63}}, {104, {0, 0, 28}}, {176, {0, 0, 16}},  {247, {11, 12, 16}},
               {248, {0, 0, 0}},   {255, {0, 0, 0}}};
  for (const auto& c : cases)
    EXPECT_EQ(entry(t, c.index), c.rgb) << c.index;
}

TEST(VgaColorTable, SixToEightBitsForAllSixtyFourLevels) {
  for (int c = 0; c < 64; ++c) {
    const int expected = c * 255 / 63;  // the shift-and-or form is within 1 of the exact scale
    const int got = host::Expand6To8(static_cast<std::uint8_t>(c));
    EXPECT_EQ(got, (c << 2) | (c >> 4));
    EXPECT_LE(std::abs(got - expected), 1) << c;
  }
  EXPECT_EQ(host::Expand6To8(0), 0);
  EXPECT_EQ(host::Expand6To8(1), 4);
  EXPECT_EQ(host::Expand6To8(62), 251);
  EXPECT_EQ(host::Expand6To8(63), 255);
}

class VgaFrames : public DemoTest {};

TEST_F(VgaFrames, EachRetraceHandsOnTheFrameThatEndsThere) {
  recorder.keep_frames = true;
  vga::SetMode(vga::kModeGraphics);
  vga::GraphicsMemory()[5] = 9;
  vga::WaitForRetrace();
  vga::GraphicsMemory()[5] = 10;
  vga::WaitForRetrace();
  ASSERT_EQ(recorder.frames.size(), 2u);
  EXPECT_EQ(recorder.frames[0].number, 1u);
  EXPECT_EQ(recorder.frames[0].pixels[5], 9);
  EXPECT_EQ(recorder.frames[1].number, 2u);
  EXPECT_EQ(recorder.frames[1].pixels[5], 10);
  EXPECT_EQ(vga::RetraceCount(), 2u);
}

TEST_F(VgaFrames, ModeSwitchClearsTheScreenAndLoadsTheDefaultTable) {
  SetColor(0, 63, 63, 63);
  vga::GraphicsMemory()[100] = 7;
  vga::SetMode(vga::kModeGraphics);
  EXPECT_EQ(vga::GraphicsMemory()[100], 0);
  Palette p;
  ReadPalette(p);
  EXPECT_EQ(p, vga::DefaultColorTable(vga::kModeGraphics));
  vga::SetMode(vga::kModeText);
  ReadPalette(p);
  EXPECT_EQ(p, vga::DefaultColorTable(vga::kModeText));
}

TEST_F(VgaFrames, StartupTextScreenRendersThroughTheColourTable) {
  recorder.keep_frames = true;
  vga::WaitForRetrace();
  const vga::Frame& frame = recorder.frames.at(0);
  EXPECT_EQ(frame.mode, vga::kModeText);
  std::vector<std::uint8_t> pixels(vga::kTextWidth * vga::kTextHeight);
  vga::RenderText(frame, pixels.data());
  // Light grey text (attribute 07h: colour 7) on black (colour 0), nothing else.
  const auto ink = std::count(pixels.begin(), pixels.end(), 7);
  const auto paper = std::count(pixels.begin(), pixels.end(), 0);
  EXPECT_GT(ink, 1000);
  EXPECT_EQ(ink + paper, static_cast<long>(pixels.size()));
}

}  // namespace
