// The credits picture's art: the credit lines' colours 6 to 15 form a ramp and appear nowhere
// in the picture, the lightning colours 201 to 204 lie outside the rising column, the column is
// one panel colour from top to bottom (the rows that enter it repeat row 199), and the sky that
// flashes is colour 0.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "assets.h"
#include "formats.h"

namespace {

constexpr int kColumnLeft = 95, kColumnRight = 224;

struct Decoded {
  std::vector<std::uint8_t> pixels;
  Palette6 palette{};
};

Decoded decode() {
  Decoded d;
  EXPECT_TRUE(DecodePicture(MakeCreditsPicture(), d.pixels, d.palette));
  return d;
}

TEST(CreditsArt, TextColoursAreARampFromLightToDark) {
  const Decoded d = decode();
  for (int e = 6; e < 15; ++e) {
    int lighter = 0, darker = 0;
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(d.palette[3 * e + c], d.palette[3 * (e + 1) + c]) << "entry " << e << "." << c;
      lighter += d.palette[3 * e + c];
      darker += d.palette[3 * (e + 1) + c];
    }
    EXPECT_GT(lighter, darker) << "entries " << e << " and " << e + 1;
  }
  EXPECT_GE(d.palette[3 * 6 + 1], 56);  // the top of a letter is near white
}

TEST(CreditsArt, ReservedColoursStayWhereTheRollExpectsThem) {
  const Decoded d = decode();
  ASSERT_EQ(d.pixels.size(), 64000u);
  std::set<int> bolts;
  bool sky = false;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int c = d.pixels[320 * y + x];
      ASSERT_FALSE(c >= 6 && c <= 15) << "text colour " << c << " at " << x << ", " << y;
      const bool in_column = x >= kColumnLeft && x <= kColumnRight;
      if (c >= 201 && c <= 204) {
        ASSERT_FALSE(in_column) << "lightning at " << x << ", " << y;
        bolts.insert(c);
      }
      if (c == 0) {
        ASSERT_FALSE(in_column) << "flashing sky at " << x << ", " << y;
        sky = true;
      }
    }
  }
  EXPECT_EQ(bolts.size(), 4u);
  EXPECT_TRUE(sky);
}

// The column scrolls up and refills from its row 199, so it is that row's colours all the way
// up, and not colour 0, which would flash white behind the text with the sky.
TEST(CreditsArt, ColumnIsOnePanelMatchingRow199) {
  const Decoded d = decode();
  for (int x = kColumnLeft; x <= kColumnRight; ++x) {
    const int bottom = d.pixels[320 * 199 + x];
    EXPECT_NE(bottom, 0) << "column " << x;
    for (int y = 0; y < 199; ++y)
      ASSERT_EQ(d.pixels[320 * y + x], bottom) << "at " << x << ", " << y;
  }
}

// The lines start at the column's left edge, and the longest (18 characters) ends five columns
// short of its right edge: the panel reaches past the column so that neither side of the text
// touches the frame.
TEST(CreditsArt, PanelLeavesAMarginEitherSideOfTheLines) {
  constexpr int kMargin = 4, kLongestLineEnd = kColumnLeft + 17 * 7 + 5;
  const Decoded d = decode();
  const int panel = d.pixels[320 * 199 + kColumnLeft];
  for (int y = 0; y < 200; ++y) {
    for (int x = kColumnLeft - kMargin; x <= kLongestLineEnd + kMargin; ++x)
      ASSERT_EQ(d.pixels[320 * y + x], panel) << "at " << x << ", " << y;
  }
}

TEST(CreditsArt, MakerIsDeterministic) {
  EXPECT_EQ(MakeCreditsPicture(), MakeCreditsPicture());
}

}  // namespace
