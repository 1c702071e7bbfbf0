// The message scroller and the frame tick. The band is rows 180 to 190 of VScreen1; column 319
// of it is never written and refills the band from the right as it moves. Every one-pixel step
// is a tick: the current scene's per-frame routine, then columns 0 to 318 of rows 180 to 191 go
// to the display.
#include "driver/scroller.h"

#include <cstring>
#include <string>

#include "font/font.h"
#include "gfx/pages.h"
#include "scenes/crossfade.h"
#include "scenes/lines.h"
#include "scenes/logo.h"
#include "scenes/program_state.h"
#include "scenes/rainbow.h"
#include "scenes/rotation.h"
#include "scenes/static_screen.h"

namespace {

constexpr int kBandTop = 180;
constexpr int kBandBottom = 190;
constexpr int kCharacterSteps = 10;  // a character's advance, one pixel a step
constexpr int kGapSteps = 320;

void shift_band() {
  for (int y = kBandTop; y <= kBandBottom; ++y) {
    std::uint8_t* row = VScreen1 + 320 * y;
    std::memmove(row, row + 1, 319);
  }
}

}  // namespace

void ScrollMessage(std::string_view text, bool gap) {
  const std::string message(text.substr(0, 255));
  for (const char ch : message) {
    // Each step draws the character one pixel further left, on top of its previous drawing that
    // the shift has just moved there, so it slides in at one pixel a tick.
    for (int j = 1; j <= kCharacterSteps; ++j) {
      shift_band();
      DrawGlyphShaded(static_cast<std::int16_t>(320 - j), kBandTop, static_cast<std::uint8_t>(ch),
                      VScreen1);
      FrameTick();
    }
  }
  if (gap) {
    for (int i = 0; i < kGapSteps; ++i) {
      shift_band();
      FrameTick();
    }
  }
}

void FrameTick() {
  // Every comparison reads SceneNumber again: a routine that raises it has the higher scene's
  // routine run in the same tick.
  if (SceneNumber == 1) LogoRiseStep();
  if (SceneNumber == 2) LogoCycleStep();
  if (SceneNumber == 3) LinesStep();
  if (SceneNumber == 4) DiamondStep();
  if (SceneNumber == 5) PictureOneStep();
  if (SceneNumber == 6) PictureTwoStep();
  if (SceneNumber == 7) RainbowStep();
  if (SceneNumber == 8) CrossfadeStep();
  if (SceneNumber == 9) StaticStep();
  if (SceneNumber == 10) StaticStep();
  if (SceneNumber == 11) StaticStep();
  if (SceneNumber == 12) StaticStep();
  CopyRect(0, 180, 319, 192, VScreen1, VgaScreen);
}
