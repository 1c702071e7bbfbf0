// The machine as it is switched on: every variable of the demo, the run time and the adapter back
// to its first value, so that the demo can be run again from its start in the same process.
#pragma once

// Releases every heap block and open file, clears the demo's program-wide state, and resets the
// adapter to the text screen with the DOS prompt, detached from any clock and back end. The heap
// budget returns to its default; the data directory is the host's and is kept.
void PowerOn();
