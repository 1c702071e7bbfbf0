// The emulated adapter: default colour tables, the mode switch, frames at each retrace and the
// text screen.
#include <gtest/gtest.h>

#include "gfx/palette.h"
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

// A string of accesses to the DAC's data port against the same accesses one at a time: from any
// index and phase, across the wrap from entry 255 to 0 and past a whole table, the table, the
// values read and where the next access lands are the same.
struct BlockCase {
  std::uint8_t index;
  int phase;  // components accessed one at a time before the block
  std::size_t count;
};

class DacBlock : public DemoTest, public ::testing::WithParamInterface<BlockCase> {
 protected:
  struct Result {
    std::array<std::uint8_t, vga::kDacBytes> table;
    std::vector<std::uint8_t> read;
    bool operator==(const Result&) const = default;
  };

  // Writes, then reads, count values through the data port after phase single accesses, as a
  // block or one access at a time, and one access more after each to show where the index went.
  static Result run(const BlockCase& c, bool block) {
    vga::Out(vga::kDacWriteIndex, 0);
    for (int i = 0; i < vga::kDacBytes; ++i)
      vga::Out(vga::kDacData, static_cast<std::uint8_t>(i % 61));
    std::vector<std::uint8_t> values(c.count);
    for (std::size_t i = 0; i < c.count; ++i)
      values[i] = static_cast<std::uint8_t>(0xC0 | (i * 37 % 256));  // the top bits are masked
    vga::Out(vga::kDacWriteIndex, c.index);
    for (int i = 0; i < c.phase; ++i)
      vga::Out(vga::kDacData, 50);
    if (block) {
      vga::OutBlock(vga::kDacData, values.data(), values.size());
    } else {
      for (std::uint8_t v : values)
        vga::Out(vga::kDacData, v);
    }
    vga::Out(vga::kDacData, 0x2A);

    Result result;
    vga::Out(vga::kDacReadIndex, c.index);
    for (int i = 0; i < c.phase; ++i)
      result.read.push_back(vga::In(vga::kDacData));
    std::vector<std::uint8_t> read(c.count);
    if (block) {
      vga::InBlock(vga::kDacData, read.data(), read.size());
    } else {
      for (std::uint8_t& v : read)
        v = vga::In(vga::kDacData);
    }
    result.read.insert(result.read.end(), read.begin(), read.end());
    result.read.push_back(vga::In(vga::kDacData));
    vga::Frame frame;
    vga::Snapshot(frame);
    result.table = frame.dac;
    return result;
  }
};

TEST_P(DacBlock, IsTheSameAsOneAccessAtATime) {
  const Result one_by_one = run(GetParam(), false);
  EXPECT_EQ(run(GetParam(), true), one_by_one);
}

INSTANTIATE_TEST_SUITE_P(Cases, DacBlock,
                         ::testing::Values(BlockCase{0, 0, 768}, BlockCase{0, 0, 0},
                                           BlockCase{10, 1, 5}, BlockCase{254, 2, 10},
                                           BlockCase{255, 0, 3}, BlockCase{100, 1, 2 * 768 + 4}));

TEST_F(DemoTest, BlocksToOtherPortsAreSingleAccessesInTurn) {
  const std::uint8_t indices[] = {7, 40};
  vga::OutBlock(vga::kDacWriteIndex, indices, 2);  // the last one written stands
  SetColor(0, 0, 0, 0);
  vga::Out(vga::kDacWriteIndex, 40);
  vga::OutBlock(vga::kDacWriteIndex, indices, 0);
  vga::Out(vga::kDacData, 33);
  std::uint8_t r, g, b;
  GetColor(40, r, g, b);
  EXPECT_EQ(r, 33);
  std::uint8_t read[2] = {0, 0};
  vga::InBlock(vga::kDacWriteIndex, read, 2);  // not readable: all bits set, as In gives
  EXPECT_EQ(read[0], 0xFF);
  EXPECT_EQ(read[1], 0xFF);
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
