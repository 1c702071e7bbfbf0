// The window: the demo played in real time, in SDL's window on the main thread.
#pragma once

#include <cstdint>

#include "gfx/vga.h"
#include "player/look.h"
#include "runtime/runtime.h"

namespace host {

// What the window is asked to do: where its player begins, how it looks, what it reports.
struct WindowSettings {
  std::uint64_t start_frame = 1;
  bool paused = false;
  int speed_index = 2;            // of player::kSpeeds: 1x
  bool outputs_attached = false;  // the frames also go to files: seeks stay forward
  std::uint64_t last_frame = UINT64_MAX;
  std::uint64_t loop_first = 0, loop_last = 0;  // a loop from the start (0: none)
  bool loop_whole = false;
  int scale = 0;  // 0: as large as the desktop has room for, at most 3
  bool square_pixels = false;
  bool full_screen = false;
  player::Look look;   // until a key changes it
  bool stats = false;  // a line on the presentation at the end, on standard error
};

// Plays in a window in real time, with the outputs also fed every frame. Returns how the demo
// ended (its report not printed); prints its own message and returns status 1 when no window can
// be opened or the display goes away under it.
runtime::ProgramEnd RunInWindow(const WindowSettings& settings, vga::Backend& outputs);

}  // namespace host
