// Sprites: the record a file loads into, grabbing and drawing back with colour 0 transparent,
// the corner of the page, and the rectangles that would leave it.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sprite/sprite.h"
#include "support/demo_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks loading, grabbing and drawing of sprites on an in-memory page, comparing the buffer with
// its guard after each draw or refused call, so that a stray write fails like a wrong pixel. A
// sprite record is four head bytes, width then height with the low byte first, followed by the
// pixels row by row; SpriteFile builds one for the loading and clipping tests. The fixture owns
// one sprite and one page, and frees the sprite before the base class resets the machine.
Bytes SpriteFile(int width, int height, const Bytes& pixels) {
  Bytes file{static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
             static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
  file.resize(4 + pixels.size());
  std::copy(pixels.begin(), pixels.end(), file.begin() + 4);
  return file;
}

class SpriteTest : public qbtest::DemoTest {
 protected:
  // The sprite goes first because the base TearDown powers the machine on again, heap included. A
  // test may have freed it already, so FreeSprite gets a null pointer here at times.
  void TearDown() override {
    FreeSprite(sprite);
    DemoTest::TearDown();
  }
  Sprite sprite = nullptr;
  // A page with a guard after it, so that a write past its last byte shows.
  Bytes memory = Bytes(kPageBytes + 64, 0);
  // Points into memory, so memory must stay declared before it and must never be resized or
  // replaced by a test.
  PageHandle page = memory.data();
};

TEST_F(SpriteTest, LoadSpriteKeepsTheFileBytesAsTheRecordAndFreeSpriteReturnsThem) {
  // A width above 255 shows the byte order of the head.
  const int width = 258, height = 3;
  // 774 pixels. The head of this file is 2, 1, 3, 0; read in the wrong byte order, the width would
  // be 513.
  Bytes pixels(width * height);
  std::iota(pixels.begin(), pixels.end(), std::uint8_t{1});
  Bytes file = SpriteFile(width, height, pixels);
  const auto dir = qbtest::TempDir();
  runtime::SetDataDirectory(dir);
  Bytes with_trailer = file;
  with_trailer.resize(file.size() + 9, 0xEE);  // never read
  qbtest::WriteFile(dir / "mirran.005", with_trailer);

  LoadSprite("mirran.005", sprite);
  ASSERT_NE(sprite, nullptr);
  // 778 bytes, the head and the pixels: the nine trailing bytes must not be counted.
  EXPECT_EQ(runtime::HeapInUse(), file.size());
  EXPECT_EQ(Bytes(sprite, sprite + file.size()), file);
  FreeSprite(sprite);
  EXPECT_EQ(sprite, nullptr);
  EXPECT_EQ(runtime::HeapInUse(), 0u);
}

TEST_F(SpriteTest, GrabbedSpriteDrawnBackRestoresAllButItsColourZeroPixels) {
  for (int i = 0; i < kPageBytes; ++i)
    page[i] = static_cast<std::uint8_t>(i % 7);  // a 0 every seventh pixel
  const Bytes before(memory);
  GrabSprite(30, 40, 20, 10, sprite, page);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(runtime::HeapInUse(), 20u * 10u + 4u);
  EXPECT_EQ(memory, before);  // grabbing leaves the page alone

  // 99 does not occur in the pattern of 0 to 6, so a pixel that DrawSprite skips stays
  // recognisable.
  for (int y = 40; y < 50; ++y)
    for (int x = 30; x < 50; ++x)
      page[x + 320 * y] = 99;
  DrawSprite(30, 40, sprite, page);
  for (int i = 0; i < kPageBytes + 64; ++i) {
    const int x = i % 320, y = i / 320;
    const bool inside = x >= 30 && x < 50 && y >= 40 && y < 50;
    // In the first row, (30, 40) is byte 12830, which held 6 and gets it back; (31, 40) is byte
    // 12831, which held 0 and so keeps the 99. From byte 64000 on, y is at least 200, so the guard
    // must be unchanged.
    ASSERT_EQ(memory[i], inside && before[i] == 0 ? 99 : before[i]) << "(" << x << ", " << y << ")";
  }
}

TEST_F(SpriteTest, SpriteOfZerosLeavesThePageAndOneByOneReachesTheLastByte) {
  std::fill(page, page + kPageBytes, 3);
  const Bytes before(memory);
  GrabSprite(0, 0, 1, 1, sprite, page);
  // Byte 4 is the single pixel, right after the head.
  sprite[4] = 0;
  DrawSprite(319, 199, sprite, page);
  EXPECT_EQ(memory, before);

  sprite[4] = 5;
  DrawSprite(319, 199, sprite, page);
  Bytes want(before);
  want[kPageBytes - 1] = 5;
  EXPECT_EQ(memory, want);
}

TEST_F(SpriteTest, RectangleOffThePageOrTooBigEndsTheProgram) {
  struct Case {
    const char* label;
    int x, y, width, height;
    bool draw;  // DrawSprite of a sprite of that size, else GrabSprite
    int status;
    const char* report;
  };
  // The right and bottom cases overshoot by one: 311 + 10 = 321 and 191 + 10 = 201. The whole page
  // lies within the edges but would need a record of 64004 bytes, hence its different status.
  const Case cases[] = {
      {"grab left of the page", -1, 0, 10, 10, false, 201, "Runtime error 201 at GrabSprite."},
      {"grab above the page", 0, -1, 10, 10, false, 201, "Runtime error 201 at GrabSprite."},
      {"grab past the right", 311, 0, 10, 10, false, 201, "Runtime error 201 at GrabSprite."},
      {"grab past the bottom", 0, 191, 10, 10, false, 201, "Runtime error 201 at GrabSprite."},
      {"grab of width 0", 0, 0, 0, 10, false, 201, "Runtime error 201 at GrabSprite."},
      {"grab of height 0", 0, 0, 10, 0, false, 201, "Runtime error 201 at GrabSprite."},
      {"grab of the whole page", 0, 0, 320, 200, false, 203, "Runtime error 203 at GrabSprite."},
      {"draw left of the page", -1, 0, 10, 10, true, 201, "Runtime error 201 at DrawSprite."},
      {"draw above the page", 0, -1, 10, 10, true, 201, "Runtime error 201 at DrawSprite."},
      {"draw past the right", 311, 0, 10, 10, true, 201, "Runtime error 201 at DrawSprite."},
      {"draw past the bottom", 0, 191, 10, 10, true, 201, "Runtime error 201 at DrawSprite."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Sprite grabbed = nullptr;
    if (c.draw) {
      // The sprite is grabbed from a page of 8s and the page then cleared, so a single pixel drawn
      // before the error would show in the comparison below.
      std::fill(page, page + kPageBytes, 8);
      GrabSprite(0, 0, static_cast<std::uint16_t>(c.width), static_cast<std::uint16_t>(c.height),
                 grabbed, page);
      std::fill(page, page + kPageBytes, 0);
    }
    const Bytes before(memory);
    std::string report;
    EXPECT_EQ(qbtest::RunErrorOf(
                  [&] {
                    const auto x = static_cast<std::int16_t>(c.x);
                    const auto y = static_cast<std::int16_t>(c.y);
                    if (c.draw) {
                      DrawSprite(x, y, grabbed, page);
                    } else {
                      GrabSprite(x, y, static_cast<std::uint16_t>(c.width),
                                 static_cast<std::uint16_t>(c.height), grabbed, page);
                    }
                  },
                  &report),
              c.status);
    EXPECT_EQ(report, c.report);
    EXPECT_EQ(memory, before);
    FreeSprite(grabbed);
  }
}

TEST_F(SpriteTest, DrawSpriteClippedStopsAtTheEndOfThePage) {
  const Bytes pixels{1, 0, 2, 3, 4, 5, 0, 6, 7, 8, 9, 0};  // 4 x 3, a 0 in every row
  Bytes record = SpriteFile(4, 3, pixels);
  struct Case {
    std::int16_t x, y;
    int rows_drawn;
  };
  // Only the bottom edge cuts: at y 198 the rows 198 and 199 remain, at 199 just one. The x values
  // keep all four columns on the page.
  const Case cases[] = {{10, 20, 3}, {0, 0, 3}, {316, 197, 3}, {316, 198, 2}, {10, 199, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
    std::fill(memory.begin(), memory.end(), 0xAA);
    DrawSpriteClipped(c.x, c.y, record.data(), page);
    for (int i = 0; i < kPageBytes + 64; ++i) {
      const int r = i / 320 - c.y, k = i % 320 - c.x;
      const bool covered = r >= 0 && r < c.rows_drawn && k >= 0 && k < 4;
      // 0 stands both for a place outside the sprite and for a transparent pixel; either way the
      // 0xAA must survive. For the sprite at (316, 198), byte 63996 gives r = 1 and k = 0, so
      // pixels[4], a 4, is expected.
      const std::uint8_t drawn = covered ? pixels[4 * r + k] : 0;
      ASSERT_EQ(memory[i], drawn != 0 ? drawn : 0xAA) << "(" << i % 320 << ", " << i / 320 << ")";
    }
  }
}

}  // namespace
