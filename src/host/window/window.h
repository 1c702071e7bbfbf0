// The window: the demo played in real time, in SDL's window on the main thread.
#pragma once

#include "gfx/vga.h"
#include "host/app/options.h"

namespace host {

// Plays in a window in real time, with the outputs also fed every frame. Returns the exit
// status; prints its own message and returns 1 when no window can be opened.
int RunInWindow(const Options& options, vga::Backend& outputs);

}  // namespace host
