// The emulated adapter: default colour tables, the mode switch, frames at each retrace and the
// text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/palette.h"
#include "gfx/vga.h"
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

// A string of accesses to the DAC's data port against the same accesses one at a time: from any
// index and phase, across the wrap from entry 255 to 0 and past a whole table, the table, the
// values read and where the next access lands are the same.
struct BlockCase {
  std::uint8_t index;
  int phase;  // components accessed one at a time before the block
  std::size_t count;
};

// A case prints as what it writes, in the listing of the tests and in their failures.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.count << " bytes from entry " << int{c.index} << " after " << c.phase << " components";
}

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

// A cell's rule: the attribute's low 4 bits the foreground and bits 4 to 6 the background (bit 7,
// blink, ignored) through the attribute palette; the ninth column repeats the eighth only for
// C0h to DFh; the cursor fills scan lines 14 and 15 where it stands and is on.
TEST(VgaText, EachCellTakesItsColoursNinthColumnAndCursorFromItsCharacterAndAttribute) {
  const struct {
    std::uint8_t ch, attr, fg, bg;
    bool ninth_repeats;
    int cursor_from;
  } cases[] = {
      {'A', 0x1E, 62, 1, false, 16}, {'_', 0x9C, 60, 1, false, 16}, {0xBF, 0x70, 0, 7, false, 16},
      {0xC0, 0x70, 0, 7, true, 16},  {0xDF, 0x2F, 63, 2, true, 16}, {0xE0, 0x4A, 58, 4, false, 16},
      {' ', 0x07, 7, 0, false, 14},  // where the cursor stands
  };
  vga::Frame frame;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    frame.text[2 * i] = cases[i].ch;
    frame.text[2 * i + 1] = cases[i].attr;
  }
  frame.cursor_on = true;
  frame.cursor_column = static_cast<std::uint8_t>(std::size(cases) - 1);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << "character " << std::hex << int{c.ch});
    const vga::TextCell cell = vga::TextCellAt(vga::ViewOf(frame), 0, i);
    EXPECT_EQ(cell.glyph, vga::TextGlyph(c.ch));
    EXPECT_EQ(cell.fg, c.fg);
    EXPECT_EQ(cell.bg, c.bg);
    EXPECT_EQ(cell.ninth_repeats, c.ninth_repeats);
    EXPECT_EQ(cell.cursor_from, c.cursor_from);
  }
  const int cursor = static_cast<int>(std::size(cases)) - 1;
  frame.cursor_row = 1;
  EXPECT_EQ(vga::TextCellAt(vga::ViewOf(frame), 0, cursor).cursor_from, 16) << "another row";
  frame.cursor_row = 0;
  frame.cursor_on = false;
  EXPECT_EQ(vga::TextCellAt(vga::ViewOf(frame), 0, cursor).cursor_from, 16) << "blinked off";

  // The ninth pixel of a scan line follows the eighth only where the rule says.
  const std::uint8_t glyph[16] = {0x01, 0x00, 0xFE};
  const vga::TextCell line_drawing{glyph, 7, 0, true, 14}, other{glyph, 7, 0, false, 16};
  EXPECT_TRUE(line_drawing.NinthLit(0));
  EXPECT_FALSE(line_drawing.NinthLit(1));
  EXPECT_FALSE(line_drawing.NinthLit(2));
  EXPECT_TRUE(line_drawing.NinthLit(14));
  EXPECT_EQ(line_drawing.Bits(15), 0xFF);
  EXPECT_FALSE(other.NinthLit(0));
}

// The text screen drawn cell by cell: the glyph's rows in the cell's colours, the ninth column
// of an underscore (lit in its eighth) left as background, the cursor's two full scan lines.
TEST(VgaText, RenderTextDrawsGlyphsInTheirColoursAndTheCursor) {
  vga::Frame frame;
  frame.text[0] = '_';
  frame.text[1] = 0x1E;
  frame.text[2] = ' ';
  frame.text[3] = 0x1E;
  frame.cursor_on = true;
  frame.cursor_column = 1;
  std::vector<std::uint8_t> pixels(vga::kTextWidth * vga::kTextHeight);
  vga::RenderText(frame, pixels.data());
  const std::uint8_t* underscore = vga::TextGlyph('_');
  ASSERT_TRUE(std::any_of(underscore, underscore + 16, [](std::uint8_t b) { return b & 1; }));
  for (int y = 0; y < vga::kCellHeight; ++y) {
    const std::uint8_t* row = &pixels[y * vga::kTextWidth];
    for (int x = 0; x < 9; ++x) {
      const bool lit = x < 8 && (underscore[y] & (0x80 >> x));
      ASSERT_EQ(row[x], lit ? 62 : 1) << "underscore, scan line " << y << ", column " << x;
      ASSERT_EQ(row[vga::kCellWidth + x], y >= 14 ? 62 : 1)
          << "cursor, scan line " << y << ", column " << x;
    }
  }
}

}  // namespace
