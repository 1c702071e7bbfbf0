// The logo rise. The logo is composed on VScreen1 with its left edge at column 35 and only its
// window, columns 35 to 283 of rows LogoY to LogoY + 29, is copied to the display. LogoEnter
// brings it in from below the bottom edge to row 139 before any message scrolls; scene 1
// (LogoRiseStep) goes on one row a tick up to row 15 and then hands over to scene 2.
#include "scenes/logo.h"

#include <algorithm>
#include <cstring>

#include "dataset/data_set.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"
#include "sprite/sprite.h"

std::uint8_t LogoY = 0;

namespace {

constexpr std::int16_t kLogoLeft = dataset::kLogoLeft;
constexpr std::int16_t kWindowRight = 284;  // the window ends with column 283
// A 29-row logo plus the row beneath it that held its bottom row one step earlier: clearing and
// copying that row too is what wipes the trail from the display.
constexpr int kClearedRows = 32;
constexpr int kWindowRows = 30;
static_assert(kWindowRight - kLogoLeft == dataset::kLogoWidth &&
              kWindowRows == dataset::kLogoHeight + 1);

void rise_step() {
  const int last_row = std::min(LogoY + kClearedRows - 1, 199);
  for (int y = LogoY; y <= last_row; ++y)
    std::memset(VScreen1 + 320 * y, 0, 320);
  --LogoY;
  DrawSpriteClipped(kLogoLeft, LogoY, LogoSprite, VScreen1);
  RotateDown(MainPalette, 1, 254);
  ShowPalette(MainPalette);
  const auto window_end = static_cast<std::int16_t>(std::min(LogoY + kWindowRows, 200));
  CopyRect(kLogoLeft, LogoY, kWindowRight, window_end, VScreen1, VgaScreen);
}

}  // namespace

void LogoEnter() {
  ClearScreen(0, VgaScreen);
  ClearScreen(0, VScreen1);
  ShowPalette(LogoPalette);
  ReadPalette(MainPalette);
  LogoY = 200;
  // 61 steps: the logo is drawn at rows 199 down to 139.
  do {
    rise_step();
  } while (LogoY >= 140);
}

void LogoRiseStep() {
  rise_step();
  if (LogoY <= 15) SceneNumber = 2;
}
