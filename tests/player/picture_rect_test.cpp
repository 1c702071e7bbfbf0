// Where the picture goes in an output, for the window and the page alike: the largest rectangle
// of its shape, centred, at 4:3 or with square pixels.
#include "player/picture_rect.h"

#include <gtest/gtest.h>

#include <span>

namespace {

using player::Rect;

struct Case {
  const char* name;
  int out_w, out_h, width, height;
  bool square_pixels;
  Rect want;
};

void ExpectRects(std::span<const Case> cases, bool whole_multiples) {
  for (const Case& c : cases) {
    const Rect got =
        player::PictureRect(c.out_w, c.out_h, c.width, c.height, c.square_pixels, whole_multiples);
    EXPECT_EQ(got, c.want) << c.name << ": got " << got.x << "," << got.y << " " << got.w << "x"
                           << got.h;
  }
}

TEST(PictureRect, LargestOfItsShapeCentred) {
  const Case cases[] = {
      {"graphics fill a 4:3 window", 960, 720, 320, 200, false, {0, 0, 960, 720}},
      {"text fill a 4:3 window too", 960, 720, 720, 400, false, {0, 0, 960, 720}},
      {"wide output: bars left and right", 1000, 600, 320, 200, false, {100, 0, 800, 600}},
      {"tall output: bars above and below", 1280, 1024, 320, 200, false, {0, 32, 1280, 960}},
      {"odd pixel left over", 961, 720, 320, 200, false, {0, 0, 960, 720}},
      {"a half pixel rounded up", 1002, 800, 320, 200, false, {0, 24, 1002, 752}},
      {"square pixels, exact double", 640, 400, 320, 200, true, {0, 0, 640, 400}},
      {"square pixels, 4:3 window", 960, 720, 320, 200, true, {0, 60, 960, 600}},
      {"square pixels, wide window", 1920, 1080, 320, 200, true, {96, 0, 1728, 1080}},
      {"square pixels, text rounded", 640, 400, 720, 400, true, {0, 22, 640, 356}},
      {"never smaller than a pixel", 1, 1, 320, 200, false, {0, 0, 1, 1}},
      {"no output", 0, 0, 320, 200, false, {0, 0, 0, 0}},
      {"no picture yet", 960, 720, 0, 0, false, {0, 0, 0, 0}},
  };
  ExpectRects(cases, false);
}

// Whole multiples: each row k screen rows tall, the largest k that fits, and the width from the
// shape; where not even one fits, the largest rectangle as without.
TEST(PictureRect, WholeMultiplesOfTheRowsCentredOnBlack) {
  const Case cases[] = {
      {"4:3 window: three times, narrower", 960, 720, 320, 200, false, {80, 60, 800, 600}},
      {"4:3, six times fills exactly", 1600, 1200, 320, 200, false, {0, 0, 1600, 1200}},
      {"4:3 full HD: five times", 1920, 1080, 320, 200, false, {293, 40, 1333, 1000}},
      {"4:3 text screen", 960, 720, 720, 400, false, {213, 160, 533, 400}},
      {"square pixels, both axes whole", 1920, 1080, 320, 200, true, {160, 40, 1600, 1000}},
      {"square pixels, the width decides", 1000, 1000, 320, 200, true, {20, 200, 960, 600}},
      {"smaller than the picture", 300, 150, 320, 200, false, {50, 0, 200, 150}},
      {"no output", 0, 0, 320, 200, false, {0, 0, 0, 0}},
  };
  ExpectRects(cases, true);
}

}  // namespace
