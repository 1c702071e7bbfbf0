// The program's entry with its two ends: the screen it was started from fades to white and to
// black, the display enters the 320 x 200 mode, the demo runs, and the shutdown fades to black
// and returns to text mode.
#pragma once

#include <cstdint>

// Frames of a whole run: as many as it waits for retraces.
inline constexpr std::uint64_t kDemoFrames = 25481;

// Runs start-up, the demo proper and the shutdown. Returns normally after a complete run; a
// run-time error ends it by throwing runtime::ProgramEnd.
void DemoMain();
