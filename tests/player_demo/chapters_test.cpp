// The chapter table against the demo's schedule: the demo's sequence is run part by part, each
// part's first frame taken where its routine is called, and the same run is checked to show the
// very frames of a straight run, so that the parts are the demo's own.
#include "player/chapters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "driver/credits.h"
#include "driver/entry.h"
#include "driver/power_on.h"
#include "driver/resources.h"
#include "driver/script.h"
#include "driver/scroller.h"
#include "driver/title_cards.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "host/clock/virtual_clock.h"
#include "host/frame/frame_hash.h"
#include "runtime/runtime.h"
#include "scenes/crossfade.h"
#include "scenes/lines.h"
#include "scenes/logo.h"
#include "scenes/program_state.h"
#include "scenes/rainbow.h"
#include "scenes/rotation.h"
#include "scenes/static_screen.h"
#include "scenes/transitions.h"
#include "support/demo_fixture.h"

namespace {

class Hashes : public vga::Backend {
 public:
  void Show(const vga::Frame& frame) override {
    hashes.push_back(host::FrameHash(frame));
    if (SceneNumber == 2 && scene_two == 0) scene_two = frame.number;
  }
  std::vector<std::uint64_t> hashes;
  std::uint64_t scene_two = 0;  // where the logo's rise hands over by itself
};

// Sets the scene and scrolls its messages.
void Scene(int number) {
  SceneNumber = static_cast<std::uint8_t>(number);
  for (const ScriptMessage& m : ScriptMessages) {
    if (m.scene == number) ScrollMessage(m.text, m.gap);
  }
}

// The demo's sequence in parts: true where a part begins a chapter.
struct Part {
  bool chapter;
  std::function<void()> run;
};

TEST(ChaptersTest, BeginWhereTheScheduleCallsEachPart) {
  const std::vector<Part> parts = {
      {true,
       [] {
         PaletteWhite(MainPalette);
         FadeTo(MainPalette);
         PaletteBlack(MainPalette);
         FadeTo(MainPalette);
       }},
      {true,
       [] {
         StartGraphics(2);
         LoadResources();
         TitleCard("Morlindrake presents");
         TitleCard("A Morlindrake production");
       }},
      {true,
       [] {
         TitleCardHold("Concept, design, graphics and coding");
         TitleCardGlow("by Morlindrake");
       }},
      {true, LogoEnter},
      {true, [] { Scene(1); }},  // scene 2 begins inside this part
      {true, LinesInit},
      {false, [] { Scene(3); }},
      {true, ShutterWipe},
      {true, DiamondInit},
      {false, [] { Scene(4); }},
      {true, FadeOutScene},
      {true, PictureOneSetup},
      {true, [] { Scene(5); }},
      {true, RainbowSetup},
      {false, [] { Scene(7); }},
      {true, FadeOutScene},
      {true, PictureTwoSetup},
      {true, [] { Scene(6); }},
      {true, FadeOutScene},
      {true, CrossfadeSetup},
      {false, [] { Scene(8); }},
      {true,
       [] {
         RowWipe();
         StaticSetup();
       }},
      {true, [] { Scene(9); }},
      {true, [] { Scene(10); }},
      {true, [] { Scene(11); }},
      {true,
       [] {
         ColumnWipe();
         CreditsSetup();
         RollCredits();
       }},
      {true,
       [] {
         PaletteBlack(MainPalette);
         FadeTo(MainPalette);
         StopGraphics();
         FreeResources();
       }},
  };

  Hashes straight;
  qbtest::RunDemo(straight);

  PowerOn();
  host::VirtualClock clock;
  Hashes by_parts;
  vga::Attach(&clock, &by_parts);
  std::vector<std::uint64_t> firsts;
  for (const Part& part : parts) {
    if (part.chapter) firsts.push_back(vga::RetraceCount() + 1);
    part.run();
    if (firsts.size() == 5) {
      firsts.push_back(by_parts.scene_two);
    }
  }
  vga::Attach(nullptr, nullptr);
  PowerOn();

  ASSERT_EQ(straight.hashes.size(), kDemoFrames);
  ASSERT_TRUE(by_parts.hashes == straight.hashes) << "the parts are not the demo's sequence";
  std::vector<std::uint64_t> table;
  for (const player::Chapter& c : player::Chapters())
    table.push_back(c.first);
  EXPECT_EQ(table, firsts);
}

TEST(ChaptersTest, EveryFrameBelongsToOneChapterThatShowsItsSheetFrame) {
  const auto chapters = player::Chapters();
  EXPECT_EQ(chapters.front().first, 1u);
  EXPECT_EQ(player::ChapterLast(chapters.size() - 1), kDemoFrames);
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    SCOPED_TRACE(chapters[i].name);
    EXPECT_EQ(player::ChapterAt(chapters[i].first), i);
    EXPECT_EQ(player::ChapterAt(player::ChapterLast(i)), i);
    EXPECT_GE(chapters[i].sheet_frame, chapters[i].first);
    EXPECT_LE(chapters[i].sheet_frame, player::ChapterLast(i));
  }
  EXPECT_EQ(player::ChapterAt(0), 0u);
  EXPECT_EQ(player::ChapterAt(kDemoFrames + 100), chapters.size() - 1);
}

}  // namespace
