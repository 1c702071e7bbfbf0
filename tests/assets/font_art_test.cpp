// The font's art: every printable character drawn inside the part of the cell that the 7-pixel
// advance and the credits' nine visible rows leave, on one baseline.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "assets.h"

namespace {

constexpr int kFirstPrintable = 32, kLastPrintable = 126;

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

TEST(FontArt, PrintableGlyphsHaveInkOnlyInColumns0To6AndRows0To8) {
  const Bytes font = MakeFont();
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    bool any = false;
    for (int r = 0; r < 10; ++r) {
      for (int k = 0; k < 10; ++k) {
        if (!ink(font, c, r, k)) continue;
        any = true;
        EXPECT_TRUE(r <= 8 && k <= 6)
            << "'" << static_cast<char>(c) << "' row " << r << " column " << k;
      }
    }
    EXPECT_EQ(any, c != ' ') << "'" << static_cast<char>(c) << "'";
  }
}

TEST(FontArt, LettersAndDigitsShareOneBaselineWithDescendersBelow) {
  const Bytes font = MakeFont();
  const std::string descending = "gjpqy";
  for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
    if (!std::isalnum(c)) continue;
    const int expected = descending.find(static_cast<char>(c)) != std::string::npos ? 8 : 6;
    EXPECT_EQ(lowest_ink_row(font, c), expected) << "'" << static_cast<char>(c) << "'";
  }
}

}  // namespace
