// The clip's run: a back end that converts each frame of the range and hands it to the page,
// behind a virtual clock that ends the run after the last.
#include "web/clip_job.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "driver/run_once.h"
#include "gfx/vga.h"
#include "runtime/runtime.h"
#include "web/canvas_backend.h"
#include "web/page_bridge.h"

namespace web {
namespace {

class ClipSink : public vga::Backend, public vga::Clock {
 public:
  ClipSink(int request, std::uint64_t first, std::uint64_t last)
      : request_(request), first_(first), last_(last) {}

  void WaitFor(std::uint64_t retrace) override {
    if (retrace > last_) throw runtime::ProgramEnd{0};
  }

  bool TakesViews() const override { return true; }
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  void ShowView(const vga::FrameView& view) override {
    if (view.number < first_ || view.number > last_) return;
    vga::CopyFrame(view, frame_);
    const ShownPicture picture = ToColours(frame_, -1, text_, rgba_);
    ++handed_;
    if (ClipFrame(request_, reinterpret_cast<const std::uint8_t*>(rgba_.data()), picture.width,
                  picture.height, view.number)) {
      WaitForClip();
    }
  }

  std::uint64_t handed() const { return handed_; }

 private:
  int request_;
  std::uint64_t first_, last_;
  std::uint64_t handed_ = 0;
  vga::Frame frame_;
  std::vector<std::uint8_t> text_;
  std::vector<player::Rgba> rgba_;
};

}  // namespace

void ClipFrames(int request, std::uint64_t first, std::uint64_t last) {
  if (first > last) {
    ClipEnded(request, 0,
              "no frames from " + std::to_string(first) + " to " + std::to_string(last) +
                  ": the first comes after the last");
    return;
  }
  // On the heap: a frame is more than the stack of a WebAssembly program likes.
  const auto owned = std::make_unique<ClipSink>(request, first, last);
  ClipSink& sink = *owned;
  runtime::ProgramEnd end;
  std::string failure;
  try {
    end = RunDemoOnce(sink, sink);
    failure = end.report;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "the clip's run failed";
  }
  if (end.status == 0 && failure.empty() && sink.handed() == 0) {
    failure = "no frames: the run ended before frame " + std::to_string(first);
  }
  ClipEnded(request, end.status, failure);
}

}  // namespace web
