// The fan-out that hands each frame to every output.
#include "host/output/fanout.h"

namespace host {

void Fanout::Show(const vga::Frame& frame) {
  ++frames_;
  const vga::FrameView view = vga::ViewOf(frame);
  for (vga::Backend* b : backends_) {
    if (b->TakesViews()) {
      b->ShowView(view);
    } else {
      b->Show(frame);
    }
  }
}

void Fanout::ShowView(const vga::FrameView& frame) {
  ++frames_;
  bool copied = false;
  for (vga::Backend* b : backends_) {
    if (b->TakesViews()) {
      b->ShowView(frame);
      continue;
    }
    if (!copied) {
      if (!copy_) copy_ = std::make_unique<vga::Frame>();
      vga::CopyFrame(frame, *copy_);
      copied = true;
    }
    b->Show(*copy_);
  }
}

}  // namespace host
