// The window module's one entry point, as the program looks it up.
#pragma once

#include "gfx/vga.h"
#include "host/window/window.h"

namespace host {

inline constexpr const char* kWindowModuleName = "quentaribol-window.so";
inline constexpr const char* kWindowEntryName = "quentaribol_run_in_window";
using WindowEntry = runtime::ProgramEnd (*)(const WindowSettings& settings, vga::Backend& outputs);

}  // namespace host
