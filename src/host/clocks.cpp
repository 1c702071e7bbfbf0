// Virtual and real-time clocks, and the quit request.
#include "host/clocks.h"

#include <sys/prctl.h>

#include <csignal>
#include <thread>

#include "runtime/runtime.h"

namespace host {

std::atomic<bool>& QuitRequested() {
  static std::atomic<bool> flag{false};
  return flag;
}

namespace {
void on_quit_signal(int) {
  QuitRequested().store(true);
}
}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void VirtualClock::WaitFor(std::uint64_t) {
  if (QuitRequested().load(std::memory_order_relaxed)) throw runtime::ProgramEnd{0};
}

RealClock::RealClock() : t0_(std::chrono::steady_clock::now()) {
  // Wake-ups as exact as the system allows.
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
}

void RealClock::WaitFor(std::uint64_t retrace) {
  const auto deadline = t0_ + std::chrono::nanoseconds(RetraceTimeNs(retrace));
  while (!QuitRequested().load(std::memory_order_relaxed)) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      const auto late = std::chrono::duration_cast<std::chrono::nanoseconds>(now - deadline);
      if (late.count() > worst_late_ns_) worst_late_ns_ = late.count();
      return;
    }
    // Sleep in short slices so that a quit is seen at once.
    const auto slice = std::min<std::chrono::steady_clock::duration>(deadline - now,
                                                                     std::chrono::milliseconds(20));
    std::this_thread::sleep_for(slice);
  }
  throw runtime::ProgramEnd{0};
}

}  // namespace host
