// The outputs of a run, each on its own: a failure is that output's, and the others go on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gfx/vga.h"
#include "host/error/host_error.h"
#include "host/output/output.h"

namespace host {

// Hands every frame to each output in the order they were added, and finishes each at the end.
// An output that fails (a full disk, an ffmpeg that stopped) is reported once, through report,
// and takes no more frames; the others take every frame to the end of the range and are finished
// whole, over what their names held. An output whose stream's reader went away ends there,
// reported to no one, as the usual tools end quietly into a `head`. Once every output has
// stopped, a list told to end the run asks for a quit: a headless run has nothing left to do.
class OutputList : public vga::Backend {
 public:
  using Report = std::function<void(const HostError& error)>;
  OutputList(Report report, bool end_run_when_all_stop)
      : report_(std::move(report)), end_run_(end_run_when_all_stop) {}

  void Add(std::unique_ptr<Output> output) { outputs_.push_back({std::move(output)}); }
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Finishes every output that has not stopped, each under its own guard.
  void Finish();

  std::size_t size() const { return outputs_.size(); }

 private:
  struct Entry {
    std::unique_ptr<Output> output;
    bool stopped = false;
  };
  // Runs the step of one output; a failure stops it and is reported.
  template <typename Step>
  void guard(Entry& entry, const Step& step);

  Report report_;
  bool end_run_;
  std::vector<Entry> outputs_;
  std::size_t stopped_ = 0;
};

}  // namespace host
