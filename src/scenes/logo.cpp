// logo: to be written.
#include "scenes/logo.h"

// Placeholder definitions until this file is written.
std::uint8_t LogoY = 0;
void DrawSpriteClipped(std::int16_t, std::int16_t, Sprite, PageHandle) {}
void LogoEnter() {}
void LogoRiseStep() {}
