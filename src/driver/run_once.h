// One run of the demo from power-on: the clock and the back end attached, the entry called, both
// detached again, and how the run ended.
#pragma once

#include "gfx/vga.h"
#include "runtime/runtime.h"

// Powers on, attaches clock and backend, runs DemoMain to its end and detaches. Returns
// ProgramEnd{} after a complete run, or the ProgramEnd that ended it (a run-time error with its
// report, a clock's or back end's stop). Anything else thrown passes through, detached. The
// report is not printed: that is for whoever ends the program.
runtime::ProgramEnd RunDemoOnce(vga::Clock& clock, vga::Backend& backend);
