// The resources loaded at start-up and kept for the run: the font, the logo and flash sprites and
// the four raw palettes; and their release at shutdown.
#include "driver/resources.h"

#include "dataset/data_set.h"
#include "font/font.h"
#include "gfx/palette.h"
#include "runtime/runtime.h"
#include "scenes/program_state.h"
#include "sprite/byte_access.h"
#include "sprite/sprite.h"

void LoadResources() {
  LoadFont("mirran.004");
  LoadSprite("mirran.005", LogoSprite);
  // Checked here, as the flash sprites are when they are drawn: a logo the rise can't draw within
  // its window is data that would draw outside it.
  if (ReadWordAt(LogoSprite) > dataset::kLogoWidth ||
      ReadWordAt(OffsetPointer(LogoSprite, 2)) > dataset::kLogoHeight) {
    runtime::RunError(runtime::kBadDrawing, "LoadSprite(mirran.005)");
  }
  LoadPalette("mirran.006", LogoPalette);
  LoadPalette("mirran.002", PictureTwoPalette);
  LoadPalette("mirran.007", CrossPaletteA);
  LoadPalette("mirran.008", CrossPaletteB);
  LoadSprite("mirran.009", FlashSpriteOne);
  LoadSprite("mirran.010", FlashSpriteTwo);
}

// The flash sprites stay allocated until the process ends.
void FreeResources() {
  FreeFont();
  FreeSprite(LogoSprite);
}
