// The hand-over of frames from the demo's thread to the window's: a triple buffer. The demo
// fills a slot of its own and publishes it as the newest; the window takes the newest when it
// is ready to present. Neither waits for the other beyond swapping two slot numbers under a
// mutex, so the display can never slow the emulation down; frames the display had no time for
// are simply overwritten.
#pragma once

#include <array>
#include <bitset>
#include <memory>
#include <mutex>

#include "gfx/vga.h"

namespace host {

class FrameMailbox {
 public:
  FrameMailbox();

  // Demo side: the slot to fill, then Post() to make it the newest frame.
  vga::Frame& back() { return *slots_[back_]; }
  // The colour-table entries that changed since the frame before, kept with the frame.
  std::bitset<256>& back_changed() { return changed_[back_]; }
  void Post();

  // Window side: the newest frame if one was posted since the last take, else nullptr. The
  // frame stays valid and unchanged until the next call.
  const vga::Frame* TakeNewest();
  const std::bitset<256>& taken_changed() const { return changed_[front_]; }

 private:
  std::array<std::unique_ptr<vga::Frame>, 3> slots_;
  std::array<std::bitset<256>, 3> changed_;
  std::mutex mutex_;
  int back_ = 0, ready_ = 1, front_ = 2;
  bool fresh_ = false;
};

}  // namespace host
