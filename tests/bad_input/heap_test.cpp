// The heap's 203 at every allocation site of the demo that tests/driver and tests/gfx leave out:
// each sprite that LoadResources takes, and each background the static screen grabs from under
// a flash sprite. The budget is set one byte short of what the site needs, then to exactly that.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "driver/resources.h"
#include "font/font.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"
#include "scenes/static_screen.h"
#include "sprite/sprite.h"
#include "support/demo_fixture.h"

namespace {

std::size_t FileSize(const char* name) {
  return static_cast<std::size_t>(std::filesystem::file_size(qbtest::DataDir() / name));
}

class HeapTest : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    FontBuffer = nullptr;
    LogoSprite = FlashSpriteOne = FlashSpriteTwo = SavedBackOne = SavedBackTwo = nullptr;
  }
  void TearDown() override {
    FreeFont();
    for (Sprite* s : {&LogoSprite, &FlashSpriteOne, &FlashSpriteTwo, &SavedBackOne, &SavedBackTwo})
      FreeSprite(*s);
    DemoTest::TearDown();
  }
};

TEST_F(HeapTest, EverySpriteAndGrabbedBackgroundGets203OneByteShortAndFitsExactly) {
  const std::size_t font = kFontBytes, logo = FileSize("mirran.005");
  const std::size_t one = FileSize("mirran.009"), two = FileSize("mirran.010");
  struct Case {
    const char* label;
    std::function<void()> prepare;        // what the demo has done before the site
    std::function<std::size_t()> budget;  // exactly what the site needs, with what is held
    std::function<void()> site;
    const char* report;  // one byte short
    const char* then;    // with exactly the budget: the next site's report, or none
  };
  const char* const kLogo = "Runtime error 203 at LoadSprite(mirran.005).";
  const char* const kFlashOne = "Runtime error 203 at LoadSprite(mirran.009).";
  const char* const kFlashTwo = "Runtime error 203 at LoadSprite(mirran.010).";
  const char* const kGrab = "Runtime error 203 at GrabSprite.";
  const auto after_resources = [this] {
    StartPages();
    LoadResources();
  };
  const Case cases[] = {
      {"logo sprite", [] {}, [&] { return font + logo; }, LoadResources, kLogo, kFlashOne},
      {"first flash sprite", [] {}, [&] { return font + logo + one; }, LoadResources, kFlashOne,
       kFlashTwo},
      {"second flash sprite", [] {}, [&] { return font + logo + one + two; }, LoadResources,
       kFlashTwo, ""},
      {"background of the first flash",
       [&] {
         after_resources();
         SceneNumber = 10;
       },
       [] { return runtime::HeapInUse() + 278 * 42 + 4; }, StaticStep, kGrab, ""},
      {"background of the second flash",
       [&] {
         after_resources();
         SceneNumber = 11;
         FrameCounter = 5;  // within a flash cycle, so the first background is not taken again
       },
       [] { return runtime::HeapInUse() + 270 * 72 + 4; }, StaticStep, kGrab, ""},
  };
  for (const Case& c : cases) {
    for (const bool short_by_one : {true, false}) {
      SCOPED_TRACE(std::string(c.label) + (short_by_one ? ", one byte short" : ", exactly"));
      TearDown();
      SetUp();
      c.prepare();
      runtime::SetHeapBudget(c.budget() - (short_by_one ? 1 : 0));
      std::string report;
      const int status = qbtest::RunErrorOf(c.site, &report);
      const std::string expected = short_by_one ? c.report : c.then;
      EXPECT_EQ(status, expected.empty() ? -1 : 203);
      EXPECT_EQ(report, expected);
    }
  }
}

}  // namespace
