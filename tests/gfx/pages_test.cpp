// Pages and drawing: the line rasteriser's pixel lists, the copies' exact extents, the mode
// switch and page allocation.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "gfx/pages.h"
#include "gfx/vga.h"
#include "support/demo_fixture.h"

namespace {

using Pixels = std::vector<std::pair<int, int>>;

class PagesTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
  }
  // The pixels a line sets, in page order.
  static Pixels line_pixels(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> page(kPageBytes, 0);
    DrawLine(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
             static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), 9, page.data());
    Pixels set;
    for (int i = 0; i < kPageBytes; ++i) {
      if (page[i] == 9) set.emplace_back(i % 320, i / 320);
    }
    return set;
  }
  static Pixels sorted(Pixels p) {
    std::sort(p.begin(), p.end(), [](auto a, auto b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return p;
  }
};

TEST_F(PagesTest, DrawLineSetsExactlyTheSteppedPixels) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels expected;
  };
  const Case cases[] = {
      {5, 5, 5, 5, {{5, 5}}},
      {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},  // not the reverse of the line above
      {0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
      {0,
       0,
       3,
       10,
       {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {2, 8}, {3, 9}, {3, 10}}},
      {0,
       0,
       10,
       3,
       {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 3}, {10, 3}}},
      {10,
       10,
       0,
       0,
       {{10, 10}, {9, 9}, {8, 8}, {7, 7}, {6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(line_pixels(c.x1, c.y1, c.x2, c.y2), sorted(c.expected))
        << "line (" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ")";
  }
}

TEST_F(PagesTest, FullRowAndColumnLines) {
  EXPECT_EQ(line_pixels(0, 7, 319, 7).size(), 320u);
  const Pixels column = line_pixels(12, 0, 12, 199);
  ASSERT_EQ(column.size(), 200u);
  EXPECT_EQ(column.front(), std::make_pair(12, 0));
  EXPECT_EQ(column.back(), std::make_pair(12, 199));
}

TEST_F(PagesTest, LineWithAnEndOffThePageWritesOnlyOnThePage) {
  // Guard bytes around the page show any write outside it.
  std::vector<std::uint8_t> memory(kPageBytes + 2 * 1024, 0xEE);
  std::uint8_t* page = memory.data() + 1024;
  std::fill(page, page + kPageBytes, 0);
  DrawLine(-20, 100, 340, 100, 7, page);
  DrawLine(100, -5, 100, 210, 7, page);
  for (int i = 0; i < 1024; ++i) {
    ASSERT_EQ(memory[i], 0xEE);
    ASSERT_EQ(memory[1024 + kPageBytes + i], 0xEE);
  }
  EXPECT_EQ(page[0 + 320 * 100], 7);
  EXPECT_EQ(page[319 + 320 * 100], 7);
  EXPECT_EQ(page[100 + 320 * 199], 7);
}

TEST_F(PagesTest, CopyRectLeavesTheRightColumnAndBottomRow) {
  ClearScreen(3, VScreen1);
  CopyRect(0, 180, 319, 192, VScreen1, VgaScreen);
  for (int y = 178; y < 194; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool inside = y >= 180 && y < 192 && x < 319;
      ASSERT_EQ(VgaScreen[x + 320 * y], inside ? 3 : 0) << x << "," << y;
    }
  }
}

TEST_F(PagesTest, CopyBoxEdgeCopiesTheOutlineOnly) {
  ClearScreen(4, VScreen1);
  CopyBoxEdge(10, 10, 20, 15, VScreen1, VgaScreen);
  std::set<std::pair<int, int>> copied;
  for (int i = 0; i < kPageBytes; ++i) {
    if (VgaScreen[i] == 4) copied.emplace(i % 320, i / 320);
  }
  std::set<std::pair<int, int>> expected;
  for (int x = 10; x < 20; ++x)
    expected.insert({x, 10}), expected.insert({x, 15});
  for (int y = 11; y < 15; ++y)
    expected.insert({10, y}), expected.insert({19, y});
  EXPECT_EQ(copied.size(), 28u);
  EXPECT_EQ(copied, expected);
}

TEST_F(PagesTest, HundredBoxEdgesCoverAllButTheLastColumn) {
  ClearScreen(5, VScreen1);
  for (int i = 99; i >= 0; --i) {
    CopyBoxEdge(static_cast<std::int16_t>(i), static_cast<std::int16_t>(i),
                static_cast<std::int16_t>(319 - i), static_cast<std::int16_t>(199 - i), VScreen1,
                VgaScreen);
  }
  for (int i = 0; i < kPageBytes; ++i)
    ASSERT_EQ(VgaScreen[i], i % 320 == 319 ? 0 : 5) << i;
}

TEST_F(PagesTest, PixelAddressingWrapsIntoTheNextRow) {
  PutPixel(320, 0, 8, VScreen1);
  EXPECT_EQ(VScreen1[320], 8);
  PutPixel(319, 199, 9, VScreen1);
  EXPECT_EQ(VScreen1[63999], 9);
  ClearScreen(0xAB, VScreen2);
  EXPECT_EQ(std::count(VScreen2, VScreen2 + kPageBytes, 0xAB), kPageBytes);
  CopyScreen(VScreen2, VgaScreen);
  EXPECT_EQ(std::count(VgaScreen, VgaScreen + kPageBytes, 0xAB), kPageBytes);
}

TEST_F(PagesTest, ModeSwitchesAndPageSlots) {
  // StartPages entered graphics mode with two pages.
  EXPECT_EQ(vga::CurrentMode(), vga::kModeGraphics);
  EXPECT_EQ(PageCount, 2);
  EXPECT_NE(VScreen1, nullptr);
  EXPECT_NE(VScreen2, nullptr);
  EXPECT_EQ(runtime::HeapInUse(), 2u * kPageBytes);
  StopGraphics();
  EXPECT_EQ(vga::CurrentMode(), vga::kModeText);
  EXPECT_EQ(VScreen1, nullptr);
  EXPECT_EQ(runtime::HeapInUse(), 0u);

  StartGraphics(0);
  EXPECT_EQ(vga::CurrentMode(), vga::kModeGraphics);
  EXPECT_EQ(runtime::HeapInUse(), 0u);
  EXPECT_EQ(std::count(VgaScreen, VgaScreen + kPageBytes, 0), kPageBytes);
  StopGraphics();
}

TEST_F(PagesTest, PageShortageStopsBeforeTheModeSwitch) {
  StopGraphics();
  runtime::SetHeapBudget(kPageBytes + 10);
  std::string report;
  EXPECT_EQ(qbtest::RunErrorOf([] { StartGraphics(2); }, &report), 203);
  EXPECT_EQ(report, "Runtime error 203 at StartGraphics.");
  EXPECT_EQ(vga::CurrentMode(), vga::kModeText);
}

}  // namespace
