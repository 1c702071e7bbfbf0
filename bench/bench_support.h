// What the benchmarks share: the machine put back in its power-on state with no clock and no
// back end, and frames to work on (picture one as the demo shows it and the start-up prompt;
// random ones are the tests' qbtest::RandomGraphics).
#pragma once

#include <cstdint>

#include "gfx/vga.h"

namespace qbbench {

// The adapter, the run time and the demo's shared variables as at start, the data directory at
// the generated data, pages released, and vga::Attach(nullptr, nullptr).
void PowerOn();

// Picture one (mirran.000) with its palette, in mode 13h.
vga::Frame PictureFrame();
// The text screen the demo starts from, cursor on.
vga::Frame PromptFrame();

}  // namespace qbbench
