// The player's real time in the window.
#include "host/window/window_pacer.h"

#include <algorithm>
#include <chrono>

#include "host/clock/quit.h"
#include "runtime/runtime.h"

namespace host {

std::int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void WindowPacer::WaitUntil(std::int64_t deadline_ns) {
  // Slices of at most 20 ms, so that a quit from a signal is seen at once.
  const std::int64_t until = std::min(deadline_ns, MonotonicNs() + 20'000'000);
  if (!QuitRequested().load()) {
    changed_.wait_until(mutex_,
                        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(until)));
  }
  if (QuitRequested().load()) throw runtime::ProgramEnd{0};
}

}  // namespace host
