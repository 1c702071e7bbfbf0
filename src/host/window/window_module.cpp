// The window module: RunInWindow behind a name the program can look up. Built with
// -Bsymbolic, so that its own functions bind to its own code while what it takes from the rest
// of the program (the demo, the adapter, the clocks, the outputs) binds to the program's.
#include <type_traits>

#include "host/window/window.h"
#include "host/window/window_module.h"

extern "C" __attribute__((visibility("default"))) void quentaribol_run_in_window(
    const host::WindowSettings& settings, vga::Backend& outputs, runtime::ProgramEnd& end) {
  end = host::RunInWindow(settings, outputs);
}

// The program and the module must agree on the entry's type.
static_assert(std::is_same_v<decltype(&quentaribol_run_in_window), host::WindowEntry>);
