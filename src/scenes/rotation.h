// Palette rotation, the growing-box reveal, and the scenes made of rotation alone: the cycling
// logo (scene 2), picture one with its two bands turning against each other (scene 5) and
// picture two turning as a whole (scene 6).
#pragma once

#include <cstdint>

#include "gfx/palette.h"

// Swaps the directions of picture one's bands every 128 calls; never reset.
extern std::uint8_t DirectionCounter;

// Entry i takes entry i + 1 for i = first to last - 1; entry last takes entry first.
void RotateDown(Palette& palette, std::uint8_t first, std::uint8_t last);
// Entry i takes entry i - 1 for i = first + 1 to last; entry first takes entry last.
void RotateUp(Palette& palette, std::uint8_t first, std::uint8_t last);

// A set-up's own action on MainPalette, run once in each step of the reveal.
using PaletteStep = void (*)();
// Reveals VScreen1 onto the display in 100 growing outlines, two retraces each.
void BoxReveal(PaletteStep palette_step);

void LogoCycleStep();
void PictureOneSetup();
void PictureOneStep();
void PictureTwoSetup();
void PictureTwoStep();
