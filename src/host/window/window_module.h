// The window module's one entry point, as the program looks it up.
#pragma once

#include "gfx/vga.h"
#include "host/window/window.h"

namespace host {

inline constexpr const char* kWindowModuleName = "quentaribol-window.so";
inline constexpr const char* kWindowEntryName = "quentaribol_run_in_window";
// How the demo ended comes back through `end`: a function of C linkage returns no C++ type.
using WindowEntry = void (*)(const WindowSettings& settings, vga::Backend& outputs,
                             runtime::ProgramEnd& end);

}  // namespace host
