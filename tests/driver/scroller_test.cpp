// The scroller and the tick: ticks per message, where the strip goes and what it never touches,
// the spacing of characters across messages, and the dispatch on SceneNumber.
#include "driver/scroller.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "font/font.h"
#include "gfx/pages.h"
#include "scenes/logo.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

// A font of three glyphs: '#' all ink, '|' ink in its first column only, every other code blank.
class ScrollerTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
    saved_font_ = FontBuffer;
    saved_font_size_ = FontBufferSize;
    std::uint8_t* full = font_.data() + ('#' - 32) * 100;
    std::memset(full, 1, 100);
    std::uint8_t* bar = font_.data() + ('|' - 32) * 100;
    for (int r = 0; r < 10; ++r)
      bar[10 * r] = 9;
    FontBuffer = font_.data();
    FontBufferSize = kFontBytes;
  }
  void TearDown() override {
    FontBuffer = saved_font_;
    FontBufferSize = saved_font_size_;
    DemoTest::TearDown();
  }
  // The band of VScreen1, rows 180 to 190.
  std::string Band() const {
    return std::string(reinterpret_cast<const char*>(VScreen1 + 320 * 180), 320 * 11);
  }

  std::array<std::uint8_t, kFontBytes> font_{};
  std::uint8_t* saved_font_ = nullptr;
  std::uint16_t saved_font_size_ = 0;
};

TEST_F(ScrollerTest, TicksPerMessage) {
  struct Case {
    std::string text;
    bool gap;
    std::uint64_t ticks;
  };
  const Case cases[] = {
      {"A", false, 10},
      {"A", true, 330},
      {"Hello", false, 50},
      {" I do it anyways... ", true, 520},
      {std::string(255, 'x'), false, 2550},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Scene 2 waits for exactly two retraces a tick.
    SceneNumber = 2;
    EXPECT_EQ(RetracesDuring([&] { ScrollMessage(c.text, c.gap); }), 2 * c.ticks);
    // With no scene selected nothing waits.
    SceneNumber = 0;
    EXPECT_EQ(RetracesDuring([&] { ScrollMessage(c.text, c.gap); }), 0u);
  }
}

TEST_F(ScrollerTest, TickCopiesOnlyTheStrip) {
  std::memset(VgaScreen, 0xEE, kPageBytes);
  for (int y = 180; y < 200; ++y) {
    for (int x = 0; x < 320; ++x)
      VScreen1[x + 320 * y] = static_cast<std::uint8_t>(1 + (x * 3 + y) % 200);
  }
  // Column 319 of the band is the background that refills it.
  for (int y = 180; y <= 190; ++y)
    VScreen1[319 + 320 * y] = 0x33;
  std::string below(reinterpret_cast<const char*>(VScreen1 + 320 * 191), 320 * 9);

  ScrollMessage("#|#", true);

  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool strip = y >= 180 && y <= 191 && x <= 318;
      const std::uint8_t want = strip ? VScreen1[x + 320 * y] : 0xEE;
      ASSERT_EQ(VgaScreen[x + 320 * y], want) << "display (" << x << ", " << y << ")";
    }
  }
  // After the gap the band holds nothing but copies of column 319, and the rows below it are
  // the scroller's to read, never to write.
  EXPECT_EQ(Band(), std::string(320 * 11, '\x33'));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(VScreen1 + 320 * 191), 320 * 9), below);
}

TEST_F(ScrollerTest, CharactersStandTenPixelsApart) {
  ScrollMessage("#", false);
  // The last character's cell ends at column 310; its columns 8 and 9 never enter the strip.
  for (int y = 180; y <= 190; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool ink = y <= 189 && x >= 310 && x <= 317;
      ASSERT_EQ(VScreen1[x + 320 * y], ink ? y - 179 : 0) << "(" << x << ", " << y << ")";
    }
  }
  ScrollMessage("#", false);
  for (int x = 298; x < 320; ++x) {
    const bool ink = (x >= 300 && x <= 307) || (x >= 310 && x <= 317);
    EXPECT_EQ(VScreen1[x + 320 * 185], ink ? 6 : 0) << x;
  }
}

TEST_F(ScrollerTest, SplitMessagesFormOneLine) {
  ScrollMessage("|#|| #|", false);
  const std::string whole = Band();
  ASSERT_NE(whole, std::string(320 * 11, '\0'));
  const char* splits[][3] = {{"|", "#|| #|", ""}, {"|#||", " #", "|"}, {"|#|| #", "|", ""}};
  for (const auto& parts : splits) {
    SCOPED_TRACE(parts[0]);
    std::memset(VScreen1 + 320 * 180, 0, 320 * 11);
    for (const char* part : parts) {
      if (*part != '\0') ScrollMessage(part, false);
    }
    EXPECT_EQ(Band(), whole);
  }
}

// Retraces of one tick by scene number. LogoY stands well inside the rise, except where the
// tick is the last of scene 1: then scene 2 runs in the same tick.
TEST_F(ScrollerTest, DispatchBySceneNumber) {
  std::array<std::uint8_t, 4 + 4> logo{2, 0, 2, 0, 1, 2, 3, 4};
  LogoSprite = logo.data();
  struct Case {
    std::uint8_t scene;
    std::uint8_t logo_y;
    std::uint64_t retraces;
    std::uint8_t scene_after;
  };
  const Case cases[] = {
      {0, 100, 0, 0}, {1, 100, 1, 1}, {1, 17, 1, 1},    {1, 16, 3, 2},      {2, 100, 2, 2},
      {5, 100, 2, 5}, {6, 100, 2, 6}, {13, 100, 0, 13}, {255, 100, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << int{c.scene} << ", LogoY " << int{c.logo_y});
    SceneNumber = c.scene;
    LogoY = c.logo_y;
    EXPECT_EQ(RetracesDuring(FrameTick), c.retraces);
    EXPECT_EQ(SceneNumber, c.scene_after);
  }
  LogoSprite = nullptr;
}

}  // namespace
