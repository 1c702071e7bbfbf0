// The outputs of a run, each failing on its own.
#include "host/output/output_list.h"

#include <exception>

#include "host/clock/quit.h"

namespace host {

// Only HostError and std::exception are caught, so one output's failure doesn't break the caller's
// loop over the others.
template <typename Step>
void OutputList::guard(Entry& entry, const Step& step) {
  if (entry.stopped) return;
  try {
    step(*entry.output);
    return;
  } catch (const HostError& error) {
    if (!error.reader_gone) report_(error);
  } catch (const std::exception& error) {
    report_(HostError{error.what()});
  }
  entry.stopped = true;
  ++stopped_;
}

void OutputList::ShowView(const vga::FrameView& frame) {
  for (Entry& entry : outputs_)
    guard(entry, [&](Output& output) { output.ShowView(frame); });
  // An empty list must not ask for a quit, though its counts would match.
  if (end_run_ && !outputs_.empty() && stopped_ == outputs_.size()) QuitRequested().store(true);
}

void OutputList::Finish() {
  for (Entry& entry : outputs_) {
    guard(entry, [](Output& output) { output.Finish(); });
    // Set after a clean finish too, so later calls skip this output; stopped_ counts failures
    // only.
    entry.stopped = true;
  }
}

}  // namespace host
