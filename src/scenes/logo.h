// The logo rise: the logo enters from below the bottom edge (LogoEnter) and goes on rising one
// row a tick in scene 1 (LogoRiseStep) until its top reaches row 15.
#pragma once

#include <cstdint>

extern std::uint8_t LogoY;  // the row of the logo's top edge

// The largest logo the rise shows whole is the data set's (dataset::kLogoWidth, kLogoHeight).

void LogoEnter();
void LogoRiseStep();
