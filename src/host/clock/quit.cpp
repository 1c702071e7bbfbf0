// The quit request and the signals that make it.
#include "host/clock/quit.h"

#include <time.h>

#include <csignal>
#include <cstdint>

namespace host {
namespace {

// When the quit was first seen (CLOCK_MONOTONIC, ns; 0: not yet), and how many signals asked.
std::atomic<std::int64_t> g_quit_at{0};
std::atomic<int> g_quit_signals{0};

std::int64_t now_ns() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);  // safe in a signal handler
  return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec;
}

void on_quit_signal(int) {
  std::int64_t unset = 0;
  g_quit_at.compare_exchange_strong(unset, now_ns());
  g_quit_signals.fetch_add(1);
  QuitRequested().store(true);
}

}  // namespace

std::atomic<bool>& QuitRequested() {
  static std::atomic<bool> flag{false};
  return flag;
}

void InstallSignals() {
  // No SA_RESTART: a blocking call in the main thread returns EINTR, and its loop reads the quit.
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // The terminal closed (or the connection to it): the outputs are finished as for Ctrl+C, not
  // left as temporaries. Unless it was ignored when the program started (nohup): then the run
  // goes on, as asked.
  struct sigaction hangup {};
  if (sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler != SIG_IGN) {
    sigaction(SIGHUP, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

bool QuitGraceOver() {
  if (!QuitRequested().load()) {
    // A quit taken back (only the tests do that) starts the next one afresh.
    g_quit_at.store(0);
    g_quit_signals.store(0);
    return false;
  }
  if (g_quit_signals.load() >= 2) return true;
  const std::int64_t now = now_ns();
  std::int64_t at = 0;
  if (g_quit_at.compare_exchange_strong(at, now)) at = now;
  return now - at > std::chrono::nanoseconds(kQuitGrace).count();
}

}  // namespace host
