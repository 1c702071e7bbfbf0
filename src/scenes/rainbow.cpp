// rainbow: to be written.
#include "scenes/rainbow.h"

// Placeholder definitions until this file is written.
Palette RainbowTable{};
void SetRainbowEntry(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {}
void RainbowSetup() {}
void RainbowStep() {}
