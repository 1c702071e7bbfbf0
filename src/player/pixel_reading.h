// A pixel of the picture in the X-ray's terms: its entry, the range of the table's change that
// holds the entry, and how that range moves now, read from the run's described frames.
#pragma once

#include <cstdint>
#include <string>

#include "player/table_history.h"

namespace player {

// "entry 254: in 128-253, turning up 1 every 2 frames", "entry 3: in 1-10, stepping every
// frame", "entry 40: still"; the entry alone while the run is being described (history null or
// not yet analysed).
std::string EntryReading(int entry, const TableHistory* history, std::uint64_t frame);

}  // namespace player
