// Scene 8: one raw screen (mirran.003, 64000 bytes read straight into the display) under two
// palettes: entries 11 to 255 fade one step a tick from one to the other and back, endlessly,
// while entries 1 to 10, a ramp from dark red to yellow, turn.
#include "scenes/crossfade.h"

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"

namespace {

struct RampEntry {
  std::uint8_t r, g, b;
};

// Entries 0 to 10; 0 stays black.
constexpr RampEntry kRamp[11] = {{0, 0, 0},   {10, 0, 0},  {20, 0, 0}, {30, 0, 0},
                                 {40, 0, 0},  {50, 0, 0},  {60, 0, 0}, {63, 10, 0},
                                 {63, 25, 0}, {63, 40, 0}, {63, 63, 0}};

void ramp_into(Palette& palette) {
  for (int i = 0; i <= 10; ++i)
    SetEntry(palette, static_cast<std::uint8_t>(i), kRamp[i].r, kRamp[i].g, kRamp[i].b);
}

}  // namespace

void CrossfadeSetup() {
  // The colour table goes black first, so the picture cannot be seen arriving.
  PaletteBlack(MainPalette);
  ShowPalette(MainPalette);

  runtime::File file = runtime::OpenFile("mirran.003", "CrossfadeSetup");
  runtime::ReadBytes(file, VgaScreen, kPageBytes);
  runtime::CloseFile(file);

  for (int i = 0; i <= 10; ++i)
    SetColor(static_cast<std::uint8_t>(i), kRamp[i].r, kRamp[i].g, kRamp[i].b);
  ReadPalette(CrossShown);
  ramp_into(CrossPaletteA);
  ramp_into(CrossPaletteB);
  CrossTarget = CrossPaletteA;
  CrossActive = 1;

  for (int y = 180; y <= 199; ++y)
    DrawLine(0, static_cast<std::int16_t>(y), 319, static_cast<std::int16_t>(y), 0, VScreen1);
}

void CrossfadeStep() {
  const bool done = StepToward(CrossShown, CrossTarget, 11, 255);
  RotateDown(CrossShown, 1, 10);
  ShowPalette(CrossShown);
  // The swap comes in the call that changed nothing, after its palette was shown: a fade of d
  // steps lasts d + 1 ticks. Copying the whole palette also resets the ramp.
  if (done) {
    if (CrossActive != 0) {
      CrossTarget = CrossPaletteB;
      CrossShown = CrossPaletteA;
      CrossActive = 0;
    } else {
      CrossTarget = CrossPaletteA;
      CrossShown = CrossPaletteB;
      CrossActive = 1;
    }
  }
}
