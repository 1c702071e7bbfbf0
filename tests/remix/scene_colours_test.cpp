// The colours export paints the raw screen and the flash sprites in, and import and check compare
// with, are the ones the scenes themselves put in the colour table: the crossfade's ramp in
// entries 0 to 10, and the static screen's flash target (noise greys, flash colours, fixed
// colours, black above).
#include <gtest/gtest.h>

#include "dataset/data_set.h"
#include "gfx/pages.h"
#include "scenes/crossfade.h"
#include "scenes/program_state.h"
#include "scenes/static_screen.h"
#include "support/demo_fixture.h"

namespace {

class SceneColours : public qbtest::DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    StartPages();
  }
};

dataset::Palette6 six(const Palette& p) {
  dataset::Palette6 out{};
  std::copy(p.begin(), p.end(), out.begin());
  return out;
}

TEST_F(SceneColours, TheCrossfadeRampIsTheScenes) {
  CrossPaletteA.fill(50);
  CrossPaletteB.fill(7);
  CrossfadeSetup();
  const dataset::Palette6 a = six(CrossPaletteA), ramp = dataset::CrossfadeRamp();
  EXPECT_TRUE(std::equal(ramp.begin(), ramp.begin() + 33, a.begin()));
  EXPECT_EQ(dataset::WithRamp(six(CrossPaletteB)), six(CrossPaletteB));
}

TEST_F(SceneColours, TheFlashPaletteIsTheStaticScreensTarget) {
  StaticSetup();
  // The set-up leaves the flash target in the logo palette.
  EXPECT_EQ(dataset::FlashPalette(), six(LogoPalette));
}

}  // namespace
