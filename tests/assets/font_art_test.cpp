// The font's art: every character from 33 to 167 drawn inside the part of the cell that the
// 7-pixel advance and the credits' nine visible rows leave, on one baseline; an accented letter
// is its plain letter under the accent.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "assets.h"

namespace {

constexpr int kFirstCode = 32, kLastCode = 167;

bool ink(const Bytes& font, int code, int row, int column) {
  return font[4 + (code - 32) * 100 + row * 10 + column] != 0;
}

int lowest_ink_row(const Bytes& font, int code) {
  for (int r = 9; r >= 0; --r)
    for (int k = 0; k < 10; ++k)
      if (ink(font, code, r, k)) return r;
  return -1;
}

TEST(FontArt, FillsTheGlyphAreaAndIsTheSameEveryTime) {
  const Bytes font = MakeFont();
  EXPECT_EQ(font.size(), 4u + 13600u);
  EXPECT_EQ(font, MakeFont());
}

TEST(FontArt, GlyphsHaveInkOnlyInColumns0To6AndRows0To8) {
  const Bytes font = MakeFont();
  for (int c = kFirstCode; c <= kLastCode; ++c) {
    bool any = false;
    for (int r = 0; r < 10; ++r) {
      for (int k = 0; k < 10; ++k) {
        if (!ink(font, c, r, k)) continue;
        any = true;
        EXPECT_TRUE(r <= 8 && k <= 6) << "code " << c << " row " << r << " column " << k;
      }
    }
    EXPECT_EQ(any, c != ' ') << "code " << c;
  }
}

// The codes above 127 as the PC character set has them: which of them reach below the
// baseline (the cedillas, ÿ, ƒ) and which stand above it (the ordinal marks, underlined on
// row 5).
int expected_lowest_row(int code) {
  if (code < 128) {
    const std::string descending = "gjpqy";
    return descending.find(static_cast<char>(code)) != std::string::npos ? 8 : 6;
  }
  switch (code) {
    case 128:  // Ç
    case 135:  // ç
    case 152:  // ÿ
    case 159:  // ƒ
      return 8;
    case 166:  // ª
    case 167:  // º
      return 5;
    default:
      return 6;
  }
}

TEST(FontArt, LettersDigitsAndSignsShareOneBaseline) {
  const Bytes font = MakeFont();
  for (int c = kFirstCode; c <= kLastCode; ++c) {
    if (c < 127 && !std::isalnum(c)) continue;
    EXPECT_EQ(lowest_ink_row(font, c), expected_lowest_row(c)) << "code " << c;
  }
}

// The small accented letters keep their plain letter's shape below the accent (rows 2 to 8),
// and the two with a cedilla keep the whole C above it (rows 0 to 6).
TEST(FontArt, AccentedLettersAreTheirPlainLetters) {
  struct Case {
    int code;
    char plain;
    int first_row, last_row;
  };
  const Case cases[] = {
      {129, 'u', 2, 8}, {130, 'e', 2, 8}, {131, 'a', 2, 8}, {132, 'a', 2, 8}, {133, 'a', 2, 8},
      {134, 'a', 2, 8}, {135, 'c', 0, 6}, {136, 'e', 2, 8}, {137, 'e', 2, 8}, {138, 'e', 2, 8},
      {139, 'i', 2, 8}, {140, 'i', 2, 8}, {141, 'i', 2, 8}, {147, 'o', 2, 8}, {148, 'o', 2, 8},
      {149, 'o', 2, 8}, {150, 'u', 2, 8}, {151, 'u', 2, 8}, {152, 'y', 2, 8}, {160, 'a', 2, 8},
      {161, 'i', 2, 8}, {162, 'o', 2, 8}, {163, 'u', 2, 8}, {164, 'n', 2, 8}, {128, 'C', 0, 6},
  };
  const Bytes font = MakeFont();
  for (const Case& c : cases) {
    for (int r = c.first_row; r <= c.last_row; ++r)
      for (int k = 0; k < 7; ++k)
        EXPECT_EQ(ink(font, c.code, r, k), ink(font, c.plain, r, k))
            << "code " << c.code << " against '" << c.plain << "' row " << r << " column " << k;
  }
}

}  // namespace
