// The resources loaded at start-up and kept for the run: the font, the logo and flash sprites and
// the four raw palettes; and their release at shutdown.
#include "driver/resources.h"

#include "font/font.h"
#include "gfx/palette.h"
#include "scenes/shared.h"
#include "sprite/sprite.h"

void LoadResources() {
  LoadFont("mirran.004");
  LoadSprite("mirran.005", LogoSprite);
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
