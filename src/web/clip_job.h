// A saved clip's frames: the demo run from power-on on the virtual clock, its frames first to
// last handed to the page one by one, in colour as shown, every frame once. The page encodes
// them as they come; the job waits for it whenever it asks, so the page goes on answering.
#pragma once

#include <cstdint>

namespace web {

// Never throws; ends with ClipEnded. Leaves the demo's state as the run left it: the caller
// powers on again to play.
void ClipFrames(int request, std::uint64_t first, std::uint64_t last);

}  // namespace web
