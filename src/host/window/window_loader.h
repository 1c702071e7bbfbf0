// What the program calls to play in a window: the window module, opened only then.
#pragma once

#include "gfx/vga.h"
#include "host/window/window.h"

namespace host {

// Opens the window module and plays in it (RunInWindow). Prints its own message and returns
// status 1 when the module cannot be opened.
runtime::ProgramEnd PlayInWindowModule(const WindowSettings& settings, vga::Backend& outputs);

}  // namespace host
