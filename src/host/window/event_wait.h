// The window's thread waits here for its next event: SDL's (keys, the pointer, the window's own)
// and those the demo's thread posts (a frame ready, the demo's end). On X the wait is a poll of
// the X connection and of a descriptor of its own, so that a post from the demo's thread never
// writes to the X server itself: SDL would wake its wait with a message sent through a second
// connection, from the demo's thread, and a server that has gone would end the program there.
// Elsewhere SDL's own wait does it.
#pragma once

#include <SDL.h>

namespace host {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // From any thread: an event of the type below with this code, and a wake-up of the wait.
  void Post(Sint32 code);
  // The next event, waiting at most timeout_ms for one; false when none came.
  bool Next(SDL_Event& event, int timeout_ms);
  // The next event already in SDL's queue, if any, without reading the display for more: what
  // arrives meanwhile is read by the next call of Next.
  static bool Queued(SDL_Event& event);
  Uint32 type() const { return type_; }

 private:
  Uint32 type_;
  int connection_;  // the X connection; -1: SDL waits
  int wake_ = -1;   // an eventfd, beside the X connection
};

}  // namespace host
