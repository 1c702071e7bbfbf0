// The font: loading the glyph buffer, clipping a cell to columns 0..317 and rows 0..197, the
// colours of the plain and shaded glyphs, and where the text routines put their cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "font/font.h"
#include "support/data_dir_fixture.h"
#include "support/demo_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A font of four glyphs: 'A' and code 167 are all ink (of varied values, never used as colours),
// 'B' has one ink byte at row 2, column 7, and '|' is ink in column 0 of every row.
Bytes FixtureGlyphs() {
  Bytes glyphs(kFontBytes, 0);
  auto glyph = [&](int ch) { return glyphs.begin() + (ch - 32) * 100; };
  for (int i = 0; i < 100; ++i) {
    glyph('A')[i] = static_cast<std::uint8_t>(i + 1);
    glyph(167)[i] = 0xFF;
  }
  glyph('B')[2 * 10 + 7] = 200;
  for (int r = 0; r < 10; ++r)
    glyph('|')[r * 10] = 1;
  return glyphs;
}

Bytes FontFile(const Bytes& glyphs) {
  Bytes file(4 + glyphs.size());
  file[0] = 0xAA;  // the two head words are never used
  file[1] = 0xBB;
  file[2] = 0xCC;
  file[3] = 0xDD;
  std::copy(glyphs.begin(), glyphs.end(), file.begin() + 4);
  return file;
}

struct Rect {
  int x0, y0, x1, y1;  // inclusive; x1 < x0 for none
};
constexpr Rect kNone{0, 0, -1, -1};

class FontTest : public qbtest::DataDirTest {
 protected:
  void TearDown() override {
    FreeFont();
    DataDirTest::TearDown();
  }
  void LoadFixture() {
    qbtest::WriteFile(dir / "mirran.004", FontFile(FixtureGlyphs()));
    LoadFont("mirran.004");
  }
  // Every pixel of the page is 0 except those for which colour_at gives a colour.
  template <typename F>
  void ExpectOnly(F colour_at) {
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int want = colour_at(x, y);
        if (page[x + 320 * y] != want && wrong++ < 5) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int{page[x + 320 * y]}
                        << ", expected " << want;
        }
      }
    }
  }
  Bytes page = Bytes(kPageBytes, 0);
};

TEST_F(FontTest, LoadFontSkipsTheHeadAndFillsTheBufferFromTheHeapBlock) {
  struct Case {
    const char* label;
    std::size_t glyph_bytes;  // in the file, after the head
  };
  const Case cases[] = {
      {"exact", kFontBytes}, {"short", 150}, {"head only", 0}, {"long", kFontBytes + 500}};
  Bytes glyphs(kFontBytes + 500);
  for (std::size_t i = 0; i < glyphs.size(); ++i)
    glyphs[i] = static_cast<std::uint8_t>(i * 7 + 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    qbtest::WriteFile(dir / "mirran.004",
                      FontFile(Bytes(glyphs.begin(), glyphs.begin() + c.glyph_bytes)));
    LoadFont("mirran.004");
    ASSERT_NE(FontBuffer, nullptr);
    EXPECT_EQ(FontBufferSize, kFontBytes);
    EXPECT_EQ(runtime::HeapInUse(), std::size_t{kFontBytes});
    Bytes want(glyphs.begin(), glyphs.begin() + std::min<std::size_t>(c.glyph_bytes, kFontBytes));
    want.resize(kFontBytes, 0);  // glyphs the file does not reach are blank
    EXPECT_EQ(Bytes(FontBuffer, FontBuffer + kFontBytes), want);
    FreeFont();
    EXPECT_EQ(runtime::HeapInUse(), 0u);
  }
}

TEST_F(FontTest, GlyphIsClippedToColumnsUpTo317AndRowsUpTo197) {
  struct Case {
    int x, y, ch;
    Rect shown;
  };
  const Case cases[] = {
      {0, 0, 'A', {0, 0, 9, 9}},
      {308, 188, 'A', {308, 188, 317, 197}},  // the last cell that shows whole
      {315, 50, 'A', {315, 50, 317, 59}},
      {50, 195, 'A', {50, 195, 59, 197}},
      {-5, 50, 'A', {0, 50, 4, 59}},
      {50, -5, 'A', {50, 0, 59, 4}},
      {-10, 50, 'A', kNone},
      {318, 50, 'A', kNone},
      {50, -10, 'A', kNone},
      {50, 198, 'A', kNone},
      {-11, 50, 'A', kNone},
      {320, 50, 'A', kNone},
      {50, -11, 'A', kNone},
      {50, 200, 'A', kNone},
      {32767, -32768, 'A', kNone},
      {100, 100, 167, {100, 100, 109, 109}},  // the last code with a glyph
      {100, 100, 168, kNone},
      {100, 100, 255, kNone},
      {100, 100, 31, kNone},
      {100, 100, 0, kNone},
  };
  LoadFixture();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cell at (" << c.x << ", " << c.y << "), code " << c.ch);
    std::fill(page.begin(), page.end(), 0);
    DrawGlyph(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 9,
              static_cast<std::uint8_t>(c.ch), page.data());
    ExpectOnly([&](int x, int y) {
      return x >= c.shown.x0 && x <= c.shown.x1 && y >= c.shown.y0 && y <= c.shown.y1 ? 9 : 0;
    });
  }
}

TEST_F(FontTest, EachGlyphRoutineColoursTheRowsOfItsCell) {
  struct Case {
    const char* routine;
    void (*draw)(std::int16_t, std::int16_t, std::uint8_t, PageHandle);
    int first, step;  // row r in first + step * r
  };
  const Case cases[] = {
      {"DrawGlyph",
       [](std::int16_t x, std::int16_t y, std::uint8_t ch, PageHandle p) {
         DrawGlyph(x, y, 40, ch, p);
       },
       40, 0},
      {"DrawGlyphShaded", DrawGlyphShaded, 1, 1},
      {"DrawGlyphShadedHigh", DrawGlyphShadedHigh, 6, 1},
  };
  LoadFixture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routine);
    std::fill(page.begin(), page.end(), 0);
    c.draw(100, 20, 'A', page.data());
    ExpectOnly([&](int x, int y) {
      return x >= 100 && x < 110 && y >= 20 && y < 30 ? c.first + c.step * (y - 20) : 0;
    });
  }
}

TEST_F(FontTest, BackgroundOfACellLeavesThePageAsItWas) {
  LoadFixture();
  std::fill(page.begin(), page.end(), 77);
  DrawGlyph(100, 20, 9, 'B', page.data());
  for (int i = 0; i < kPageBytes; ++i) {
    ASSERT_EQ(page[i], i == 107 + 320 * 22 ? 9 : 77) << "byte " << i;
  }
}

TEST_F(FontTest, TextCellsAdvanceSevenPixelsAndOverlap) {
  LoadFixture();
  // The cells of "AB" start at 100 and 107; 'B' has its ink at column 7 of its cell, 114.
  WriteText(100, 20, 9, "AB", page.data());
  ExpectOnly([](int x, int y) {
    return (x >= 100 && x < 110 && y >= 20 && y < 30) || (x == 114 && y == 22) ? 9 : 0;
  });
  std::fill(page.begin(), page.end(), 0);
  WriteTextShadedHigh(100, 20, "AB", page.data());
  ExpectOnly([](int x, int y) {
    if (x >= 100 && x < 110 && y >= 20 && y < 30) return 6 + y - 20;
    return x == 114 && y == 22 ? 8 : 0;
  });

  std::fill(page.begin(), page.end(), 0);
  WriteText(100, 20, 9, "", page.data());
  WriteTextShadedHigh(100, 20, "", page.data());
  WriteCentered(20, 9, "", page.data());
  ExpectOnly([](int, int) { return 0; });
}

TEST_F(FontTest, WriteCenteredStartsAtHalfOfSevenTimesTheLength) {
  struct Case {
    std::size_t length;
    int x;
  };
  // A text holds at most 255 characters, so a longer one is centred and drawn as its first 255.
  const Case cases[] = {{1, 157}, {2, 153}, {3, 150}, {10, 125}, {45, 3}, {46, -1}, {300, -732}};
  LoadFixture();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length);
    std::fill(page.begin(), page.end(), 0);
    WriteCentered(95, 4, std::string(c.length, '|'), page.data());
    const int drawn = static_cast<int>(std::min<std::size_t>(c.length, 255));
    ExpectOnly([&](int x, int y) {
      const int i = (x - c.x) / 7;
      const bool at_cell = (x - c.x) % 7 == 0 && x >= c.x && i < drawn;
      return at_cell && x <= 317 && y >= 95 && y < 105 ? 4 : 0;
    });
  }
}

}  // namespace
