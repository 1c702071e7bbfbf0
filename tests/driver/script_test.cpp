// The script: its messages, texts and gap flags with their ticks, and the frames of the whole
// sequence, scene by scene.
#include "driver/script.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/resources.h"
#include "host/clock/virtual_clock.h"
#include "scenes/program_state.h"
#include "support/demo_fixture.h"

namespace {

TEST(ScriptTest, MessagesScrollInTheirScenesWithTheirTicksAndGaps) {
  struct Listed {
    int scene;
    bool gap;
    std::size_t ticks;
    bool leading_space;
  };
  const Listed listed[] = {
      {1, false, 180, false},  {1, true, 770, true},   {3, true, 760, false},
      {3, true, 470, false},   {3, false, 580, false}, {3, true, 970, true},
      {3, true, 430, false},   {3, false, 400, false}, {3, true, 710, true},
      {4, false, 620, false},  {4, true, 670, true},   {5, false, 720, false},
      {5, false, 740, true},   {7, false, 730, true},  {7, true, 630, true},
      {6, true, 790, false},   {6, false, 720, false}, {6, true, 520, true},
      {8, false, 330, false},  {8, true, 770, false},  {8, true, 640, false},
      {9, true, 970, false},   {10, true, 590, false}, {10, true, 980, false},
      {11, false, 740, false}, {11, true, 860, true},
  };
  ASSERT_EQ(std::size(listed), ScriptMessages.size());
  for (std::size_t i = 0; i < ScriptMessages.size(); ++i) {
    const ScriptMessage& m = ScriptMessages[i];
    SCOPED_TRACE(testing::Message() << "message " << i << " \"" << m.text << "\"");
    EXPECT_EQ(m.scene, listed[i].scene);
    EXPECT_EQ(m.gap, listed[i].gap);
    EXPECT_EQ(10 * m.text.size() + (m.gap ? 320 : 0), listed[i].ticks);
    EXPECT_LE(m.text.size(), 74u);
    for (char ch : m.text)
      EXPECT_TRUE(ch >= 32 && ch <= 126) << int{ch};
    EXPECT_EQ(m.text.front() == ' ', listed[i].leading_space);
    EXPECT_NE(m.text.substr(0, 2), "  ");
  }
}

TEST(ScriptTest, RunsOfSpacesAreExact) {
  auto text_with = [](std::string_view words) {
    for (const ScriptMessage& m : ScriptMessages) {
      if (m.text.find(words) != std::string_view::npos) return m.text;
    }
    return std::string_view{};
  };
  EXPECT_EQ(text_with("anyways"), " I do it anyways... ");
  EXPECT_EQ(text_with("like this effect"), "Do you like this effect ?" + std::string(8, ' '));
  EXPECT_EQ(text_with("static screen"),
            "This is a static screen..." + std::string(12, ' ') + "Not too impressive, is it ?");
}

// Frames counted by the scene number that holds when each one ends.
class SceneTally : public vga::Backend {
 public:
  void Show(const vga::Frame&) override { ++frames[SceneNumber]; }
  std::array<std::uint64_t, 256> frames{};
};

class ScriptRunTest : public qbtest::DemoTest {};

TEST_F(ScriptRunTest, FramesOfTheWholeSequence) {
  host::VirtualClock clock;
  SceneTally tally;
  vga::Attach(&clock, &tally);
  StartPages();
  LoadResources();
  const std::uint64_t start = vga::RetraceCount();
  RunScript();
  const std::uint64_t total = vga::RetraceCount() - start;
  FreeResources();

  // Frames by scene: the messages' ticks at one frame a tick, two in scenes 2, 5, 6 and 7, with
  // the set-ups and transitions that run while the outgoing scene's number still holds.
  const std::uint64_t by_scene[13] = {
      179 + 179 + 95 + 178 + 62,                      // title cards, LogoEnter
      124,                                            // the rise, up to its hand-over
      2 + 2 * (180 - 124) + 2 * 770,                  // from the rise's last tick on
      760 + 470 + 580 + 970 + 430 + 400 + 710 + 134,  // ShutterWipe
      620 + 670 + 64 + (1 + 200),                     // FadeOutScene, PictureOneSetup
      2 * (720 + 740),                                // RainbowSetup waits for nothing
      2 * (790 + 720 + 520) + 128 + 1,                // FadeOutScene, CrossfadeSetup
      2 * (730 + 630) + 128 + (1 + 1 + 200),          // FadeOutScene, PictureTwoSetup
      330 + 770 + 640 + 200,                          // StaticSetup's reveal
      970,
      590 + 980,
      0,                    // 12 from within its first tick
      740 + 860 + 1 + 569,  // the first tick's second run, credits
  };
  for (int s = 0; s <= 12; ++s)
    EXPECT_EQ(tally.frames[s], by_scene[s]) << "scene " << s;
  EXPECT_EQ(total, 25289u);
}

}  // namespace
