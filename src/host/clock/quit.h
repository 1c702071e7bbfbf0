// The quit request: Esc, the window closed, Ctrl+C or SIGTERM ask the running demo to end. The
// clocks read it at every retrace and end the program with status 0.
#pragma once

#include <atomic>

namespace host {

// Set from a signal handler or the window's thread; read at every retrace.
std::atomic<bool>& QuitRequested();

// Ctrl+C and SIGTERM ask for a quit.
void InstallQuitSignals();

}  // namespace host
