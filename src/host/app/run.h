// Running the demo under a host: the demo's whole program, with its end turned into a status.
#pragma once

namespace host {

// Runs the demo from power-on to its end on whatever clock and back end are attached; returns
// 0 after a complete run or a quit, or the run-time error number. A HostError from an output
// passes through.
int RunDemoProgram();

}  // namespace host
