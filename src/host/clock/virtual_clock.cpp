// The clock of headless runs.
#include "host/clock/virtual_clock.h"

#include "host/clock/quit.h"
#include "runtime/runtime.h"

namespace host {

void VirtualClock::WaitFor(std::uint64_t) {
  if (QuitRequested().load(std::memory_order_relaxed)) throw runtime::ProgramEnd{0};
}

}  // namespace host
