// The logo rise: the logo enters from below the bottom edge (LogoEnter) and goes on rising one
// row a tick in scene 1 (LogoRiseStep) until its top reaches row 15.
#pragma once

#include <cstdint>

extern std::uint8_t LogoY;  // the row of the logo's top edge

// The largest logo the rise shows whole: its window is columns 35 to 283 and 30 rows, the last of
// which wipes the trail. A larger one would be drawn outside what each step clears and copies,
// and at the start of scene 1 down into the message strip.
inline constexpr int kLogoMaxWidth = 249;
inline constexpr int kLogoMaxHeight = 29;

void LogoEnter();
void LogoRiseStep();
