// Real time for the player in the window. The player's calls from the demo's thread and from
// the window's run under one lock: the demo's thread gives it up while it waits for a deadline,
// and a change made by the window's thread (a key, a click) wakes it at once. Deadlines are
// absolute times on the monotonic clock, so no error accumulates.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "player/player.h"

namespace host {

// Nanoseconds on the monotonic clock (std::chrono::steady_clock).
std::int64_t MonotonicNs();

class WindowPacer : public player::Pacer {
 public:
  std::int64_t NowNs() override { return MonotonicNs(); }
  // Ends the program with status 0 once a quit has been asked for.
  void WaitUntil(std::int64_t deadline_ns) override;
  void Enter() override { mutex_.lock(); }
  void Leave() override { mutex_.unlock(); }

  // The window's side: the lock to hold around its calls of the player, then Notify.
  std::mutex& mutex() { return mutex_; }
  void Notify() { changed_.notify_all(); }

 private:
  std::mutex mutex_;
  std::condition_variable_any changed_;
};

}  // namespace host
