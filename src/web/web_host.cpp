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
#include "web/page_names.h"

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
  SetKeys(KeyNames(), FullScreenKeyNames());
  SetRunFrames(kDemoFrames);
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
    // A run that failed on the way to a seek's frame shows where it stopped, and the seek ends
    // there.
    if (player_.seeking()) {
      vga::Frame last;
      vga::Snapshot(last);
      last.number = vga::RetraceCount();
      canvas_.ShowPicture(last);
      player_.EndSeek(last.number);
      overlay_changed_ = true;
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
  const std::int64_t now = NowNs();
  canvas_.Present(overlay_.BlinkingEntry(now));
  draw_overlay(now);
  report();
  WaitForAnimationFrame();
  yielded_ms_ = NowMs();
  for (Command command = TakeCommand(); command.kind != CommandKind::kNone;
       command = TakeCommand()) {
    apply(command);
  }
}

void WebHost::draw_overlay(std::int64_t now_ns) {
  const CanvasLayout layout = TakeLayout();
  const player::TransportState state = player::StateOf(player_);
  const player::Rect picture{layout.x, layout.y, layout.w, layout.h};
  const player::Presented presented = canvas_.Presented(picture);
  if (presented.indices == nullptr || layout.width <= 0 || layout.height <= 0 ||
      !overlay_.Visible(state, now_ns)) {
    if (overlay_shown_) ClearOverlay();
    overlay_shown_ = false;
    return;
  }
  const bool moved = !(layout == layout_);
  if (overlay_shown_ && !moved && !overlay_changed_ && overlay_frame_ == canvas_.newest() &&
      !overlay_.Animating(state, now_ns)) {
    return;
  }
  overlay_changed_ = false;
  overlay_frame_ = canvas_.newest();
  layout_ = layout;
  const auto stride = static_cast<std::size_t>(layout.width) * 4;
  layer_.resize(stride * static_cast<std::size_t>(layout.height));
  // What the overlay may draw on: the picture and the help card in the middle of the canvas;
  // all of it when the canvas changed.
  const player::Layout parts =
      player::LayoutFor(layout.width, layout.height, picture, overlay_.left_out());
  int x0 = std::min(picture.x, parts.help.x), y0 = std::min(picture.y, parts.help.y);
  int x1 = std::max(picture.x + picture.w, parts.help.x + parts.help.w);
  int y1 = std::max(picture.y + picture.h, parts.help.y + parts.help.h);
  if (moved || !overlay_shown_) x0 = 0, y0 = 0, x1 = layout.width, y1 = layout.height;
  x0 = std::clamp(x0, 0, layout.width), x1 = std::clamp(x1, x0, layout.width);
  y0 = std::clamp(y0, 0, layout.height), y1 = std::clamp(y1, y0, layout.height);
  for (int y = y0; y < y1; ++y) {
    std::fill_n(layer_.begin() + static_cast<std::ptrdiff_t>(y * stride + x0 * 4), (x1 - x0) * 4,
                std::uint8_t{0});
  }
  player::Canvas canvas;
  canvas.pixels = layer_.data();
  canvas.width = layout.width;
  canvas.height = layout.height;
  canvas.stride = static_cast<std::ptrdiff_t>(stride);
  canvas.r = 0, canvas.g = 1, canvas.b = 2, canvas.a = 3;
  canvas.layer = true;
  overlay_.Draw(canvas, presented, state, now_ns);
  PresentOverlay(layer_.data(), layout.width, layout.height, x0, y0, x1 - x0, y1 - y0);
  overlay_shown_ = true;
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
      if (const std::optional<player::Key> key = KeyNamed(command.text)) {
        if (const std::optional<player::Action> action = player::ActionFor(*key)) {
          dispatch(*action);
        }
      }
      break;
    case CommandKind::kButton:
      if (const std::optional<player::Action> action = ButtonNamed(command.text)) {
        dispatch(*action);
      }
      break;
    case CommandKind::kPointer:
      overlay_changed_ = true;
      if (command.c != 0) {
        overlay_.Poke(NowNs());
        overlay_.PointerAt(static_cast<int>(command.a), static_cast<int>(command.b));
      } else {
        overlay_.PointerLeft();
      }
      return;
    case CommandKind::kClick: {
      overlay_changed_ = true;
      const std::int64_t now = NowNs();
      overlay_.Poke(now);
      const player::Layout parts = player::LayoutFor(
          layout_.width, layout_.height, player::Rect{layout_.x, layout_.y, layout_.w, layout_.h},
          overlay_.left_out());
      if (const std::optional<std::uint64_t> frame = overlay_.ClickAt(
              static_cast<int>(command.a), static_cast<int>(command.b), parts, now)) {
        player_.SeekTo(*frame);
      }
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

void WebHost::dispatch(player::Action action) {
  overlay_changed_ = true;
  // Playing again after the end starts from the first frame.
  if (action == player::Action::TogglePause && ended_ && !player_.paused()) {
    player_.SeekTo(1);
    return;
  }
  // Quitting, full screen and screenshots are the browser's and the page's own.
  player::Dispatch(action, player_, overlay_, NowNs());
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
