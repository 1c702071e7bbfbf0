// Running the demo under a host: the demo's whole program, with its end turned into a status.
#pragma once

#include <functional>

#include "gfx/vga.h"
#include "host/options.h"

namespace host {

// Runs the demo from power-on to its end on whatever clock and back end are attached; returns
// 0 after a complete run or a quit, or the run-time error number. A HostError from an output
// passes through.
int RunDemoProgram();

// Plays in a window in real time, with the outputs also fed every frame. Returns the exit
// status; prints its own message and returns 1 when no window can be opened.
int RunInWindow(const Options& options, vga::Backend& outputs);

}  // namespace host
