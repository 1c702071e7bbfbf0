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
#include "scenes/shared.h"
#include "support/demo_fixture.h"

namespace {

TEST(ScriptTest, MessagesScrollWithTheirTicksAndGaps) {
  struct Listed {
    int step;
    bool gap;
    std::size_t ticks;
  };
  const Listed listed[] = {
      {7, false, 180}, {8, true, 770},   {11, true, 760},  {12, true, 470},  {13, false, 580},
      {14, true, 970}, {15, true, 430},  {16, false, 400}, {17, true, 710},  {21, false, 620},
      {22, true, 670}, {26, false, 720}, {27, false, 740}, {30, false, 730}, {31, true, 630},
      {35, true, 790}, {36, false, 720}, {37, true, 520},  {41, false, 330}, {42, true, 770},
      {43, true, 640}, {47, true, 970},  {49, true, 590},  {50, true, 980},  {52, false, 740},
      {53, true, 860},
  };
  ASSERT_EQ(std::size(listed), ScriptMessages.size());
  for (std::size_t i = 0; i < ScriptMessages.size(); ++i) {
    const ScriptMessage& m = ScriptMessages[i];
    SCOPED_TRACE(testing::Message() << "step " << int{m.step} << " \"" << m.text << "\"");
    EXPECT_EQ(m.step, listed[i].step);
    EXPECT_EQ(m.gap, listed[i].gap);
    EXPECT_EQ(10 * m.text.size() + (m.gap ? 320 : 0), listed[i].ticks);
    EXPECT_LE(m.text.size(), 74u);
    for (char ch : m.text)
      EXPECT_TRUE(ch >= 32 && ch <= 126) << int{ch};
    const bool leading_space = m.step == 8 || m.step == 14 || m.step == 17 || m.step == 22 ||
                               m.step == 27 || m.step == 30 || m.step == 31 || m.step == 37 ||
                               m.step == 53;
    EXPECT_EQ(m.text.front() == ' ', leading_space);
    EXPECT_NE(m.text.substr(0, 2), "  ");
  }
}

TEST(ScriptTest, RunsOfSpacesAreExact) {
  auto text_of = [](int step) {
    for (const ScriptMessage& m : ScriptMessages) {
      if (m.step == step) return m.text;
    }
    return std::string_view{};
  };
  EXPECT_EQ(text_of(37), " I do it anyways... ");
  EXPECT_EQ(text_of(41), "Do you like this effect ?" + std::string(8, ' '));
  EXPECT_EQ(text_of(47),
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
