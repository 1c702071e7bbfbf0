// Where the picture goes in an output, for the window and the page alike: the largest rectangle
// of its shape, centred, at 4:3 or with square pixels.
#include "player/picture_rect.h"

#include <gtest/gtest.h>

namespace {

using player::Rect;

TEST(PictureRect, LargestOfItsShapeCentred) {
  struct Case {
    const char* name;
    int out_w, out_h, width, height;
    bool square_pixels;
    Rect want;
  };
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
  for (const Case& c : cases) {
    const Rect got = player::PictureRect(c.out_w, c.out_h, c.width, c.height, c.square_pixels);
    EXPECT_EQ(got, c.want) << c.name << ": got " << got.x << "," << got.y << " " << got.w << "x"
                           << got.h;
  }
}

}  // namespace
