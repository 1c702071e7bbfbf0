// The demo's thread's side of the window.
#include "host/window/window_sink.h"

#include <cstdlib>

namespace host {

void WindowSink::Show(const vga::FrameView& frame, const player::ChangedEntries& changed) {
  ++frames_;
  if (frame.number <= hold_frame_) {
    vga::CopyFrame(frame, mailbox_.back());
    mailbox_.back_changed() = changed;
    mailbox_.Post();
    // One wake-up in the queue at a time, however far the window falls behind.
    if (!wake_pending_.exchange(true)) events_.Post(kFrameReady);
  }
  outputs_.ShowView(frame);
}

std::uint64_t HoldFrameFromEnvironment() {
  const char* text = std::getenv("QUENTARIBOL_HOLD_FRAME");
  if (text == nullptr) return UINT64_MAX;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  return end != text && *end == '\0' && n > 0 ? n : UINT64_MAX;
}

}  // namespace host
