// The web host's runs and pacer.
#include "web/web_host.h"

#include <algorithm>
#include <cmath>

#include "driver/entry.h"
#include "player/chapters.h"
#include "player/frame_time.h"
#include "player/keys.h"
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

WebHost::WebHost(const player::StartPoint& start)
    : player_(*this, start), data_directory_(kBuiltInDataDirectory) {}

std::int64_t WebHost::NowNs() {
  return static_cast<std::int64_t>(std::llround(NowMs() * 1e6));
}

void WebHost::WaitUntil(std::int64_t) {
  yield_to_page();
}

void WebHost::Sink::Show(const vga::FrameView& frame, const player::ChangedEntries& changed) {
  host_.canvas_.Show(frame, changed);
  if (NowMs() - host_.yielded_ms_ >= kLongestWorkMs) host_.yield_to_page();
}

[[noreturn]] void WebHost::Run() {
  // Where the page's address starts: its first commands, taken before the first run.
  try {
    for (Command command = TakeCommand(); command.kind != CommandKind::kNone;
         command = TakeCommand()) {
      apply(command);
    }
  } catch (const Unwind&) {
  }
  // The first frame is a seek's too, so that it shows even when paused from the start.
  if (!player_.seeking()) player_.SeekTo(1);
  for (;;) {
    run_hashes();
    runtime::SetDataDirectory(data_directory_);
    canvas_.Clear();
    ended_ = false;
    ReportRunStarted(data_directory_ == kBuiltInDataDirectory);
    int status = 0;
    running_ = true;
    try {
      status = player::RunPlayer(player_, gate_);
    } catch (const Unwind&) {
      running_ = false;
      continue;
    }
    running_ = false;
    // A run that failed on the way to a seek's frame shows where it stopped.
    if (player_.seeking()) {
      vga::Frame last;
      vga::Snapshot(last);
      last.number = vga::RetraceCount();
      canvas_.ShowPicture(last);
    }
    ended_ = true;
    if (status != 0) ReportError(status);
    // Shows the end until a command needs a new run.
    try {
      for (;;)
        yield_to_page();
    } catch (const Unwind&) {
    }
  }
}

void WebHost::yield_to_page() {
  canvas_.Present();
  report();
  WaitForAnimationFrame();
  yielded_ms_ = NowMs();
  for (Command command = TakeCommand(); command.kind != CommandKind::kNone;
       command = TakeCommand()) {
    apply(command);
  }
}

void WebHost::report() {
  State state;
  state.frame = canvas_.newest();
  state.paused = player_.paused();
  state.speed_index = player_.speed_index();
  state.ended = ended_;
  const std::string speed = player::SpeedText(player_.speed_index());
  const std::string time = player::TimeText(std::max<std::uint64_t>(state.frame, 1));
  state.speed = speed;
  state.time = time;
  state.chapter = player::Chapters()[player::ChapterAt(state.frame)].name;
  ReportState(state);
}

void WebHost::apply(const Command& command) {
  // After the end, whatever moves the transport needs a new run, from the frame it asks for.
  const std::uint64_t was_at = player_.position();
  const auto restart_if_ended = [&] {
    if (running_ || player_.position() == was_at) return;
    const std::uint64_t target = player_.position();
    player_.Restarted();
    player_.SeekTo(target);
    throw Unwind{};
  };
  switch (command.kind) {
    case CommandKind::kNone:
      return;
    case CommandKind::kPlay:
      player_.SetPaused(false);
      if (ended_) player_.SeekTo(1);
      break;
    case CommandKind::kPause:
      player_.SetPaused(true);
      break;
    case CommandKind::kKey:
    case CommandKind::kAction: {
      const auto key = static_cast<player::Key>(static_cast<int>(command.a));
      const std::optional<player::Action> action =
          command.kind == CommandKind::kKey
              ? player::ActionFor(key)
              : std::optional(static_cast<player::Action>(static_cast<int>(command.a)));
      // Full screen is the page's own (a browser grants it only within the key's event).
      if (!action) return;
      // Playing again after the end starts from the first frame.
      if (*action == player::Action::TogglePause && ended_ && player_.paused() == false) {
        player_.SeekTo(1);
        break;
      }
      player_.Apply(*action);
      break;
    }
    case CommandKind::kSeek:
      player_.SeekTo(to_frame(command.a));
      break;
    case CommandKind::kSpeed:
      set_speed(static_cast<int>(command.a));
      return;
    case CommandKind::kHidden:
      // A hidden tab pauses the demo; shown again, it plays on from where it was.
      if (command.a != 0 && !player_.paused()) {
        player_.SetPaused(true);
        hidden_paused_ = true;
      } else if (command.a == 0 && hidden_paused_) {
        player_.SetPaused(false);
        hidden_paused_ = false;
      }
      return;
    case CommandKind::kHashes:
      hashes_.push_back({static_cast<int>(command.c), to_frame(command.a), to_frame(command.b)});
      [[fallthrough]];
    case CommandKind::kLoadData:
    case CommandKind::kBuiltIn: {
      if (command.kind == CommandKind::kLoadData) data_directory_ = kUserDataDirectory;
      if (command.kind == CommandKind::kBuiltIn) data_directory_ = kBuiltInDataDirectory;
      // Hashes come back to the frame on screen; new data starts at the first frame.
      const std::uint64_t resume =
          command.kind == CommandKind::kHashes ? std::max<std::uint64_t>(player_.position(), 1) : 1;
      player_.Restarted();
      player_.SeekTo(resume);
      throw Unwind{};
    }
  }
  restart_if_ended();
}

void WebHost::set_speed(int index) {
  index = std::clamp(index, 0, static_cast<int>(player::kSpeeds.size()) - 1);
  while (player_.speed_index() < index)
    player_.Apply(player::Action::Faster);
  while (player_.speed_index() > index)
    player_.Apply(player::Action::Slower);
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
