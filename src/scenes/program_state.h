// The program-wide state that the driver and the scenes share. Every variable is zero when the
// program starts; each routine that uses one gives it its start value where it needs one.
#pragma once

#include <cstdint>

#include "gfx/palette.h"
#include "sprite/sprite.h"

extern Palette MainPalette;         // the working palette of the driver and of scenes 1 to 7
extern std::uint8_t SceneNumber;    // selects the per-frame routine of the tick, 1 to 12
extern std::uint16_t FrameCounter;  // each scene's own count
extern std::uint8_t FlashFlag;      // static scenes: a fade back to grey; credits: lightning lit
extern std::uint8_t CrossActive;    // crossfade: target is A; static scenes: a fade runs
extern Palette CrossShown;
extern Palette CrossTarget;

// Loaded at start-up.
extern Palette LogoPalette;
extern Palette PictureTwoPalette;
extern Palette CrossPaletteA;
extern Palette CrossPaletteB;
extern Sprite LogoSprite;
extern Sprite FlashSpriteOne;
extern Sprite FlashSpriteTwo;

// The backgrounds grabbed from under the flash sprites.
extern Sprite SavedBackOne;
extern Sprite SavedBackTwo;

// The pseudo-random generator: the seed is 0 at start and never reseeded; every call
// replaces it by seed * 134775813 + 1 and returns its high 16 bits modulo n (0 when n is 0).
extern std::uint32_t RandomSeed;
std::uint16_t Random(std::uint16_t n);

// Every variable of the scenes back to its power-on value: the state above and each scene's own
// (the lines and diamond, the logo row, the rainbow table, the rotation's direction count). The
// sprites' blocks are the run time's to release.
void ResetSceneState();
