// The web host's runs and clock.
#include "web/web_host.h"

#include <algorithm>
#include <cmath>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "runtime/runtime.h"
#include "web/built_in_data.h"
#include "web/hash_job.h"

namespace web {
namespace {

// However many retraces are due, the page gets a picture and its events at least this often.
constexpr double kLongestWorkMs = 100;

std::uint64_t to_frame(double value) {
  if (!(value >= 1)) return 1;
  return static_cast<std::uint64_t>(std::min(value, static_cast<double>(kDemoFrames)));
}

}  // namespace

void WebHost::Run() {
  data_directory_ = kBuiltInDataDirectory;
  for (;;) {
    run_hashes();
    PowerOn();
    runtime::SetDataDirectory(data_directory_);
    canvas_.Clear();
    canvas_.KeepFrom(target_);
    ended_ = false;
    ReportRunStarted(data_directory_ == kBuiltInDataDirectory);
    vga::Attach(this, &canvas_);
    int status = 0;
    bool restart = false;
    running_ = true;
    try {
      DemoMain();
    } catch (const runtime::ProgramEnd& end) {
      status = end.status;
    } catch (const Restart&) {
      restart = true;
    }
    running_ = false;
    vga::Attach(nullptr, nullptr);
    if (restart) continue;
    // A run that failed on the way to a seek's frame shows where it stopped.
    if (target_ != 0) {
      vga::Frame last;
      vga::Snapshot(last);
      last.number = vga::RetraceCount();
      canvas_.KeepFrom(0);
      canvas_.Show(last);
    }
    ended_ = true;
    target_ = 0;
    if (status != 0) ReportError(status);
    idle();
  }
}

void WebHost::WaitFor(std::uint64_t retrace) {
  for (;;) {
    for (Command command = TakeCommand(); command.kind != CommandKind::kNone;
         command = TakeCommand()) {
      apply(command, retrace);
    }
    if (target_ != 0) {
      if (retrace < target_) return;
      // The seek's frame: shown now, and the time runs on from it.
      pacing_.StartAt(retrace, NowMs());
      target_ = 0;
      return;
    }
    const double now = NowMs();
    if (pacing_.DueAt(now) >= retrace && now - yielded_ms_ < kLongestWorkMs) return;
    yield_to_page();
  }
}

void WebHost::apply(const Command& command, std::uint64_t waiting_for) {
  // The frame on screen: the one before the retrace waited for, or the last of an ended run.
  const std::uint64_t shown = running_ ? waiting_for - 1 : canvas_.newest();
  switch (command.kind) {
    case CommandKind::kNone:
      break;
    case CommandKind::kPlay:
      if (ended_) {
        pacing_.SetPaused(false, command.time_ms);
        seek(1, waiting_for);
      }
      pacing_.SetPaused(false, command.time_ms);
      break;
    case CommandKind::kPause:
      pacing_.SetPaused(true, command.time_ms);
      break;
    case CommandKind::kToggle:
      if (pacing_.paused() && ended_) seek(1, waiting_for);
      pacing_.SetPaused(!pacing_.paused(), command.time_ms);
      break;
    case CommandKind::kStep:
      pacing_.SetPaused(true, command.time_ms);
      if (command.a < 0) {
        if (shown > 1) seek(shown - 1, waiting_for);
      } else if (running_) {
        pacing_.Step();
      }
      break;
    case CommandKind::kSeek:
      seek(to_frame(command.a), waiting_for);
      break;
    case CommandKind::kSpeed:
      pacing_.SetSpeed(std::clamp(command.a, 0.25, 4.0), command.time_ms);
      break;
    case CommandKind::kHidden:
      pacing_.SetHidden(command.a != 0, command.time_ms);
      break;
    case CommandKind::kHashes:
      hashes_.push_back({static_cast<int>(command.c), to_frame(command.a), to_frame(command.b)});
      target_ = std::max<std::uint64_t>(shown, 1);
      throw Restart{};
    case CommandKind::kLoadData:
    case CommandKind::kBuiltIn:
      data_directory_ =
          command.kind == CommandKind::kLoadData ? kUserDataDirectory : kBuiltInDataDirectory;
      target_ = 1;
      throw Restart{};
  }
}

void WebHost::seek(std::uint64_t frame, std::uint64_t waiting_for) {
  target_ = frame;
  // Ahead of the running demo: it runs on to the frame. Anything else: a new run.
  if (running_ && frame >= waiting_for) {
    canvas_.KeepFrom(frame);
    return;
  }
  throw Restart{};
}

void WebHost::yield_to_page() {
  canvas_.Present();
  ReportState(canvas_.newest(), pacing_.paused(), pacing_.speed(), ended_);
  WaitForAnimationFrame();
  yielded_ms_ = NowMs();
}

void WebHost::idle() {
  try {
    for (;;) {
      yield_to_page();
      for (Command command = TakeCommand(); command.kind != CommandKind::kNone;
           command = TakeCommand()) {
        apply(command, 0);
      }
    }
  } catch (const Restart&) {
  }
}

void WebHost::run_hashes() {
  while (!hashes_.empty()) {
    const HashRequest request = hashes_.front();
    hashes_.erase(hashes_.begin());
    runtime::SetDataDirectory(data_directory_);
    const HashResult result = HashFrames(request.first, request.last);
    if (result.status == 0) {
      ResolveHashes(request.id, result.lines);
    } else {
      RejectHashes(request.id, result.status);
    }
  }
}

}  // namespace web
