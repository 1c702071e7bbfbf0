// The window's wait for events.
#include "host/window/event_wait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "host/window/x11_display.h"

namespace host {

EventWait::EventWait(SDL_Window* window)
    : type_(SDL_RegisterEvents(1)), connection_(X11Connection(window)) {
  if (connection_ >= 0) wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_ < 0) connection_ = -1;
}

EventWait::~EventWait() {
  if (wake_ >= 0) close(wake_);
}

void EventWait::Post(Sint32 code) {
  SDL_Event event{};
  event.type = type_;
  event.user.code = code;
  SDL_PushEvent(&event);
  if (wake_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_, &one, sizeof one);
  }
}

bool EventWait::Next(SDL_Event& event, int timeout_ms) {
  if (connection_ < 0) return SDL_WaitEventTimeout(&event, timeout_ms) != 0;
  // Polling first reads whatever the X connection holds, so that the descriptors below only
  // wake for what arrives after it.
  if (SDL_PollEvent(&event) != 0) return true;
  pollfd fds[2] = {{connection_, POLLIN, 0}, {wake_, POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) <= 0) return false;
  std::uint64_t count = 0;
  [[maybe_unused]] const ssize_t got = read(wake_, &count, sizeof count);
  // A post alone is in SDL's queue already: the X connection is read only when it has more.
  if (fds[0].revents != 0) SDL_PumpEvents();
  return Queued(event);
}

bool EventWait::Queued(SDL_Event& event) {
  return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace host
