// The triple buffer between the demo's thread and the window's.
#include "host/window/frame_mailbox.h"

#include <utility>

namespace host {

FrameMailbox::FrameMailbox() {
  for (auto& slot : slots_)
    slot = std::make_unique<vga::Frame>();
}

void FrameMailbox::Post() {
  std::lock_guard lock(mutex_);
  std::swap(back_, ready_);
  fresh_ = true;
}

const vga::Frame* FrameMailbox::TakeNewest() {
  std::lock_guard lock(mutex_);
  if (!fresh_) return nullptr;
  std::swap(ready_, front_);
  fresh_ = false;
  return slots_[front_].get();
}

}  // namespace host
