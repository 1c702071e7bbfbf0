// The frames the player shows, as the demo's thread hands them on: to the outputs, every one, and
// to the window through the mailbox, with a wake-up of the window's thread; the frames the run
// goes through on its way to the start reach the outputs alone.
#pragma once

#include <atomic>
#include <cstdint>

#include "gfx/vga.h"
#include "host/window/event_wait.h"
#include "host/window/frame_mailbox.h"
#include "player/replay.h"

namespace host {

// Codes of the events the demo's thread posts.
inline constexpr Sint32 kFrameReady = 1;
inline constexpr Sint32 kDemoEnded = 2;

class WindowSink : public player::FrameSink {
 public:
  // Frames after hold_frame reach the outputs only: the window keeps showing that one.
  WindowSink(vga::Backend& outputs, FrameMailbox& mailbox, EventWait& events,
             std::uint64_t hold_frame)
      : outputs_(outputs), mailbox_(mailbox), events_(events), hold_frame_(hold_frame) {}

  void Show(const vga::FrameView& frame, const player::ChangedEntries& changed) override;
  void Pass(const vga::FrameView& frame) override { outputs_.ShowView(frame); }

  // The window's side, before it takes the newest frame.
  void ClearWakeUp() { wake_pending_.store(false); }
  std::uint64_t frames() const { return frames_; }

 private:
  vga::Backend& outputs_;
  FrameMailbox& mailbox_;
  EventWait& events_;
  std::uint64_t hold_frame_;
  std::atomic<bool> wake_pending_{false};
  std::uint64_t frames_ = 0;
};

// QUENTARIBOL_HOLD_FRAME=N, for tests: the display stops at frame N while the demo runs on, so
// that a screenshot sees a known picture. No limit when it is not set.
std::uint64_t HoldFrameFromEnvironment();

}  // namespace host
