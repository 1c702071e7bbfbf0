// When each retrace of the 70.086 Hz display begins, exactly: 1796/125875 s apart. The player
// counts the same way.
#pragma once

#include "player/frame_time.h"

namespace host {

using player::RetraceTimeNs;

}  // namespace host
