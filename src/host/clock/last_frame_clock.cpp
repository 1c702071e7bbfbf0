// The end of a run after its last frame.
#include "host/clock/last_frame_clock.h"

#include "runtime/runtime.h"

namespace host {

void LastFrameClock::WaitFor(std::uint64_t retrace) {
  if (retrace > last_) throw runtime::ProgramEnd{0};
  inner_.WaitFor(retrace);
}

}  // namespace host
