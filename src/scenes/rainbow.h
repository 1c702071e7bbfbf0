// Scene 7: a stream of rainbow colours enters picture one's first band at entry 120 and travels
// to entry 1, while the second band keeps turning.
#pragma once

#include <cstdint>

#include "gfx/palette.h"

extern Palette RainbowTable;

void SetRainbowEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void RainbowSetup();
void RainbowStep();
