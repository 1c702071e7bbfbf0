// The quit request and the signals that make it.
#include "host/clock/quit.h"

#include <csignal>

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

}  // namespace host
