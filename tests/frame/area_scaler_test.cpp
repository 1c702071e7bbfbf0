// The area scaler on pictures small enough to work out by hand: each output pixel is the average
// of the area it covers, rounded to the nearest, in red, green and blue apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/frame/area_scaler.h"

namespace {

// Colour 0 red, 1 green, 2 blue, 3 white, 4 black: a mixed-up channel or weight shows.
std::vector<std::uint8_t> colours() {
  std::vector<std::uint8_t> rgb(768, 0);
  const std::uint8_t entries[][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c)
      rgb[3 * i + c] = entries[i][c];
  return rgb;
}

using Rgb = std::vector<int>;  // the output, pixel after pixel, row after row

struct Case {
  const char* name;
  int source_w, source_h;
  std::vector<std::uint8_t> indices;
  int w, h;
  Rgb expected;
};

TEST(AreaScaler, EachPixelIsTheAverageOfWhatItCovers) {
  const Case cases[] = {
      // Square pixels at twice the size: every pixel repeated, nothing mixed.
      {"a whole multiple", 2, 1, {0, 1}, 4, 2, {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0,  //
                                                255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0}},
      // Three to two: two thirds of one and a third of the next (170 and 85 of 255).
      {"one row, shrunk by a fraction", 3, 1, {0, 1, 2}, 2, 1, {170, 85, 0, 0, 85, 170}},
      {"one column, shrunk by a fraction", 1, 3, {0, 1, 2}, 1, 2, {170, 85, 0, 0, 85, 170}},
      // Two to three: the middle pixel is half of each, 127.5 rounded up.
      {"one row, grown by a fraction", 2, 1, {0, 1}, 3, 1, {255, 0, 0, 128, 128, 0, 0, 255, 0}},
      // Four to one: the average of all four.
      {"a quarter", 4, 1, {0, 1, 2, 3}, 1, 1, {128, 128, 128}},
      // 4:3 as 200 rows become 240: five rows to six, each output row a fifth of them apart.
      {"five rows to six, as 4:3 shows 200 rows",
       1,
       5,
       {0, 1, 2, 3, 4},
       1,
       6,
       {255, 0, 0,      // red
        51, 204, 0,     // a fifth red, four fifths green
        0, 102, 153,    // two fifths green, three fifths blue
        102, 102, 255,  // three fifths blue, two fifths white
        204, 204, 204,  // four fifths white, a fifth black
        0, 0, 0}},
      // Both axes at once: a 2 x 2 square to 3 x 3, the centre a quarter of each.
      {"both axes grown by a fraction", 2, 2, {0, 1, 2, 3}, 3, 3, {255, 0,   0,   128, 128,
                                                                   0,   0,   255, 0,  //
                                                                   128, 0,   128, 128, 128,
                                                                   128, 128, 255, 128,  //
                                                                   0,   0,   255, 128, 128,
                                                                   255, 255, 255, 255}},
  };
  const std::vector<std::uint8_t> table = colours();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows two bytes apart more than the picture needs: the gap keeps what it held.
    const std::size_t stride = static_cast<std::size_t>(c.w) * 3 + 2;
    std::vector<std::uint8_t> out(stride * c.h, 0xEE);
    host::AreaScaler(c.source_w, c.source_h, c.w, c.h)
        .Scale(c.indices.data(), table.data(), out.data(), stride);
    Rgb got;
    for (int y = 0; y < c.h; ++y) {
      for (int i = 0; i < c.w * 3; ++i)
        got.push_back(out[y * stride + i]);
      EXPECT_EQ(out[y * stride + c.w * 3], 0xEE) << "row " << y;
      EXPECT_EQ(out[y * stride + c.w * 3 + 1], 0xEE) << "row " << y;
    }
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
