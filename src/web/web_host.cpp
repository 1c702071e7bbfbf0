// The web host's runs and pacer.
#include "web/web_host.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "dataset/check.h"
#include "dataset/data_set.h"
#include "driver/entry.h"
#include "player/chapters.h"
#include "player/frame_time.h"
#include "player/keys.h"
#include "player/palette_file.h"
#include "player/picture_rect.h"
#include "runtime/runtime.h"
#include "web/built_in_data.h"
#include "web/clip_job.h"
#include "web/hash_job.h"
#include "web/page_names.h"

namespace web {
namespace {

// However many retraces are due or a seek runs through, the page gets a picture and its events
// at least this often.
constexpr double kLongestWorkMs = 50;
// The clock is looked at every this many retraces of long work: a reading is a call out to the
// browser that costs more than a replayed frame, and this many frames take well under a
// millisecond.
constexpr std::uint64_t kRetracesBetweenLooks = 32;
// Describing the run for the X-ray goes on in each animation frame until this long after the
// page's turn began, a slice at least: with the picture and the overlay drawn before it, the turn
// still ends inside a refresh at 60 Hz, and the whole run is described within about a second of
// the X-ray's opening. A turn that answers a command (a key, a click) describes a slice only,
// so that what it asked for is on the page at the next refresh.
constexpr double kDescribeTurnMs = 12;
constexpr std::size_t kDescribeSlice = 16;

// What a failure of the host's own (not the demo's) says.
std::string failure_of(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return std::string("The page's program failed: ") + error.what();
  } catch (...) {
    return "The page's program failed.";
  }
}

std::uint64_t to_frame(double value) {
  if (!(value >= 1)) return 1;
  return static_cast<std::uint64_t>(std::min(value, static_cast<double>(kDemoFrames)));
}

}  // namespace

WebHost::WebHost(const player::StartPoint& start)
    : player_(*this, start), data_directory_(kBuiltInDataDirectory) {
  gate_.Watch(&xray_);
  overlay_.SetSavePlace("C, Save frame and Save clip save to the browser's downloads");
}

std::int64_t WebHost::NowNs() {
  return static_cast<std::int64_t>(std::llround(NowMs() * 1e6));
}

void WebHost::WaitUntil(std::int64_t) {
  yield_to_page();
}

// The yield comes after the gate has handed the frame on and before the adapter goes on, where
// the demo waits for its next retrace: nothing the page asks for meanwhile reaches the frame.
void WebHost::Gate::ShowView(const vga::FrameView& frame) {
  FrameGate::ShowView(frame);
  host_.yield_when_due(frame.number);
}

void WebHost::yield_when_due(std::uint64_t retrace) {
  if (retrace % kRetracesBetweenLooks == 0 && NowMs() - yielded_ms_ >= kLongestWorkMs)
    yield_to_page();
}

[[noreturn]] void WebHost::Run() {
  SetKeys(KeyNames(), RepeatingKeyNames(), FullScreenKeyNames());
  SetTransport(SpeedList(), CommandNames());
  SetLooks(LookChoices());
  std::string data_names;
  for (int i = 0; i < dataset::kFileCount; ++i)
    data_names += dataset::DataName(i) + "\n";
  SetDataNames(data_names);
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
    run_jobs();
    runtime::SetDataDirectory(data_directory_);
    if (history_due_ && !record_history()) continue;
    canvas_.Clear();
    ended_ = false;
    ReportRunStarted(data_directory_ == kBuiltInDataDirectory);
    runtime::ProgramEnd end;
    std::string failure;
    running_ = true;
    try {
      end = player::RunPlayer(player_, gate_);
    } catch (const Unwind&) {
      running_ = false;
      continue;
    } catch (...) {
      end.status = 1;
      failure = failure_of(std::current_exception());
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
    // The run's end, in the console as the native program prints it, and on the page.
    if (!end.report.empty()) std::puts(end.report.c_str());
    if (end.status != 0) ReportError(end.status, failure.empty() ? end.report : failure);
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
  draw_overlay(place_picture(), now);
  report();
  WaitForTurn();
  yielded_ms_ = NowMs();
  answering_ = false;
  for (Command command = TakeCommand(); command.kind != CommandKind::kNone;
       command = TakeCommand()) {
    answering_ = true;
    apply(command);
  }
  record_history_when_shown();
}

bool WebHost::record_history() {
  history_due_ = false;
  recording_ = true;
  RecordingClock clock(*this);
  try {
    history_.Record(clock);
  } catch (const Unwind&) {
    recording_ = false;
    return false;
  }
  recording_ = false;
  history_data_ = data_directory_;
  return true;
}

// The run's tables are recorded between runs, a whole run on a clock that never waits but hands
// the page its turns as a seek does. Before the first frame on new data it would hold that frame
// back, so the first run goes without them until its frame has been on the page for a turn
// (painted, as the turn after it was presented begins), and then starts again from the frame it
// is on, after recording them: the frame stays on the page meanwhile, and what is asked for then
// is done by the run after.
void WebHost::record_history_when_shown() {
  if (history_data_ == data_directory_ || !running_ || player_.seeking() || canvas_.newest() == 0) {
    turns_shown_ = 0;
    return;
  }
  if (++turns_shown_ < 2) return;
  turns_shown_ = 0;
  history_due_ = true;
  restart_at(std::max<std::uint64_t>(player_.position(), 1));
}

CanvasLayout WebHost::place_picture() {
  CanvasLayout layout = TakeLayout();
  const player::Presented presented = canvas_.Presented({});
  const player::Rect rect =
      player::PictureRect(layout.width, layout.height, presented.width, presented.height,
                          square_pixels_, look_.whole_multiples, overlay_.panels());
  std::string shaded_rows = ShadedRowsText(look_, presented.height, rect.h);
  if (rect != player::Rect{layout.x, layout.y, layout.w, layout.h} || shaded_rows != shaded_rows_) {
    PlacePicture(rect.x, rect.y, rect.w, rect.h, shaded_rows);
    shaded_rows_ = std::move(shaded_rows);
    layout.x = rect.x, layout.y = rect.y, layout.w = rect.w, layout.h = rect.h;
  }
  return layout;
}

void WebHost::draw_overlay(const CanvasLayout& layout, std::int64_t now_ns) {
  const player::TransportState state = player::StateOf(player_);
  const player::Rect picture{layout.x, layout.y, layout.w, layout.h};
  player::Presented presented = canvas_.Presented(picture);
  const bool describing = take_xray(presented, state);
  if (presented.indices == nullptr || layout.width <= 0 || layout.height <= 0 ||
      !overlay_.Visible(state, now_ns)) {
    if (overlay_shown_) ClearOverlay();
    overlay_shown_ = false;
    return;
  }
  const bool moved = !(layout == layout_);
  if (overlay_shown_ && !moved && !overlay_changed_ && overlay_frame_ == canvas_.newest() &&
      !overlay_.Animating(state, now_ns) && !describing) {
    return;
  }
  overlay_changed_ = false;
  overlay_frame_ = canvas_.newest();
  layout_ = layout;
  const auto stride = static_cast<std::size_t>(layout.width) * 4;
  layer_.resize(stride * static_cast<std::size_t>(layout.height));
  // What the overlay may draw on: the picture and the help card in the middle of the canvas;
  // all of it when the canvas changed or panels lie beside or below the picture.
  const player::Layout parts = overlay_.LayoutOn(layout.width, layout.height, picture);
  int x0 = std::min(picture.x, parts.help.x), y0 = std::min(picture.y, parts.help.y);
  int x1 = std::max(picture.x + picture.w, parts.help.x + parts.help.w);
  int y1 = std::max(picture.y + picture.h, parts.help.y + parts.help.h);
  if (moved || !overlay_shown_ || parts.band_below || parts.column_beside)
    x0 = 0, y0 = 0, x1 = layout.width, y1 = layout.height;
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

bool WebHost::take_xray(player::Presented& presented, const player::TransportState& state) {
  if (!overlay_.xray_open() && !overlay_.palette_open()) return false;
  // Until the run is read, the panel says what the analyser reads of the two frames on screen.
  const bool was_described = history_.analysed();
  if (xray_.Take(xray_frame_, !was_described)) overlay_changed_ = true;
  // A slice at a time, so that the page keeps its pacing; nothing while the tables are recorded,
  // which the panel and the timeline do without until then.
  const double until = yielded_ms_ + (answering_ ? 0 : kDescribeTurnMs);
  while (!recording_ && !history_.Analyse(kDescribeSlice) && NowMs() < until) {
  }
  if (history_.analysed() != was_described) overlay_changed_ = true;
  presented.xray = &xray_frame_;
  presented.history = recording_ ? nullptr : &history_;
  if (overlay_.xray_open()) {
    std::string text;
    for (const std::string& line : overlay_.XrayText(presented, state))
      text += line + "\n";
    if (text != xray_text_) {
      xray_text_ = text;
      ReportXray(text);
    }
  }
  return !history_.analysed();
}

void WebHost::report() {
  // A new run replays to its first frame with the last run's picture on the page.
  if (canvas_.newest() != 0) on_screen_ = canvas_.newest();
  State state;
  state.frame = on_screen_;
  state.paused = player_.paused();
  state.speed_index = player_.speed_index();
  state.ended = ended_;
  state.seeking = player_.seeking();
  const std::string speed = player::SpeedText(player_.speed_index());
  const std::string time = player::TimeText(std::max<std::uint64_t>(state.frame, 1));
  state.speed = speed;
  state.time = time;
  const std::size_t chapter = player::ChapterAt(state.frame);
  state.chapter = player::Chapters()[chapter].name;
  state.chapter_first = player::Chapters()[chapter].first;
  state.chapter_last = player::ChapterLast(chapter);
  // The loop as a clip saves it: A to B once both ends are marked, or the whole run.
  const player::LoopSpan& loop = player_.loop();
  if (loop.whole) {
    state.loop_first = 1;
    state.loop_last = kDemoFrames;
  } else if (loop.first != 0 && loop.last != 0) {
    state.loop_first = loop.first;
    state.loop_last = loop.last;
  }
  ReportState(state);
}

void WebHost::apply(const Command& command) {
  if (command.kind == CommandKind::kNone || apply_setting(command)) return;
  apply_to_run(command);
  apply_to_transport(command);
}

bool WebHost::apply_setting(const Command& command) {
  switch (command.kind) {
    case CommandKind::kPointer:
      point(command);
      return true;
    case CommandKind::kSpeed:
      set_speed(command.speed);
      return true;
    case CommandKind::kHidden:
      set_hidden(command.hidden);
      return true;
    case CommandKind::kSquare:
      square_pixels_ = command.square_pixels;
      return true;
    case CommandKind::kStill:
      canvas_.Still(command.request);
      return true;
    case CommandKind::kLook:
      if (const std::optional<player::Look> look = player::LookNamed(command.name)) look_ = *look;
      return true;
    default:
      return false;
  }
}

void WebHost::apply_to_run(const Command& command) {
  if (command.kind == CommandKind::kHashes || command.kind == CommandKind::kClip) {
    jobs_.push_back(
        {command.kind, command.request, to_frame(command.first), to_frame(command.last)});
    // Back to the frame on screen afterwards.
    restart_at(std::max<std::uint64_t>(player_.position(), 1));
  }
  if (command.kind == CommandKind::kLoadData || command.kind == CommandKind::kBuiltIn) {
    data_directory_ =
        command.kind == CommandKind::kLoadData ? kUserDataDirectory : kBuiltInDataDirectory;
    // Dropped files are checked as `quentaribol-assets check` does, before they play.
    if (command.kind == CommandKind::kLoadData) {
      const dataset::SetCheck check = dataset::CheckSet(kUserDataDirectory);
      ReportFindings(dataset::FormatCheck(check), check.status);
    }
    restart_at(1);
  }
}

void WebHost::apply_to_transport(const Command& command) {
  const std::uint64_t was_at = player_.position();
  switch (command.kind) {
    case CommandKind::kPlay:
      player_.SetPaused(false);
      if (ended_) player_.SeekTo(1);
      break;
    case CommandKind::kPause:
      player_.SetPaused(true);
      break;
    case CommandKind::kKey:
      if (PromptTakes(command.name, player_, overlay_, NowNs())) {
        overlay_changed_ = true;
      } else if (const std::optional<std::string_view> key = KeyNamed(command.name)) {
        if (const std::optional<player::Action> action = player::ActionFor(*key)) dispatch(*action);
      }
      // While the prompt is open the keys of full screen are letters typed into it.
      if (overlay_.prompt().open() != prompt_keys_) {
        prompt_keys_ = overlay_.prompt().open();
        SetKeys(KeyNames(), RepeatingKeyNames(), prompt_keys_ ? "" : FullScreenKeyNames());
      }
      break;
    case CommandKind::kButton:
      if (const std::optional<player::Action> action = ButtonNamed(command.name)) dispatch(*action);
      break;
    case CommandKind::kSeek:
      player_.SeekTo(to_frame(command.frame));
      break;
    case CommandKind::kClick:
      click(command.x, command.y);
      break;
    default:
      return;
  }
  // After the end, whatever moved the transport needs a new run, from the frame it asks for.
  if (!running_ && !recording_ && player_.position() != was_at) restart_at(player_.position());
}

void WebHost::restart_at(std::uint64_t frame) {
  player_.Restarted();
  player_.SeekTo(frame);
  throw Unwind{};
}

void WebHost::point(const Command& command) {
  overlay_changed_ = true;
  if (command.inside) {
    overlay_.Poke(NowNs());
    overlay_.PointerAt(static_cast<int>(command.x), static_cast<int>(command.y));
  } else {
    overlay_.PointerLeft();
  }
}

void WebHost::click(double x, double y) {
  overlay_changed_ = true;
  const std::int64_t now = NowNs();
  overlay_.Poke(now);
  const player::Layout parts = overlay_.LayoutOn(
      layout_.width, layout_.height, player::Rect{layout_.x, layout_.y, layout_.w, layout_.h});
  if (const std::optional<std::uint64_t> frame = overlay_.ClickAt(
          static_cast<int>(x), static_cast<int>(y), parts, now, player_.position())) {
    player_.SeekTo(*frame);
  }
}

void WebHost::set_hidden(bool hidden) {
  // A hidden tab pauses the demo; shown again, it plays on from where it was.
  if (hidden && !player_.paused()) {
    player_.SetPaused(true);
    hidden_paused_ = true;
  } else if (!hidden && hidden_paused_) {
    player_.SetPaused(false);
    hidden_paused_ = false;
  }
}

void WebHost::dispatch(player::Action action) {
  overlay_changed_ = true;
  // Playing again after the end starts from the first frame.
  if (action == player::Action::TogglePause && ended_ && !player_.paused()) {
    player_.SeekTo(1);
    return;
  }
  // Quitting, full screen and screenshots are the browser's and the page's own; the colour
  // table is a download.
  if (player::Dispatch(action, player_, overlay_, NowNs()) == player::HostDuty::SavePaletteFile) {
    const vga::Frame& shown = canvas_.OnPage();
    if (shown.number != 0) {
      OfferDownload(player::PaletteFileName(shown.number),
                    player::GimpPalette(shown.dac.data(), shown.number));
    }
  }
}

// A speed not in the list (a page's address may ask for any) changes nothing.
void WebHost::set_speed(double speed) {
  const int index = player::SpeedIndex(speed);
  if (index >= 0) player_.SetSpeed(index);
}

void WebHost::run_jobs() {
  while (!jobs_.empty()) {
    const Job job = jobs_.front();
    jobs_.erase(jobs_.begin());
    runtime::SetDataDirectory(data_directory_);
    if (job.kind == CommandKind::kClip) {
      ClipFrames(job.id, job.first, job.last);
      continue;
    }
    const HashResult result = HashFrames(job.first, job.last);
    if (result.status == 0 && result.failure.empty()) {
      ResolveHashes(job.id, result.lines);
    } else {
      RejectHashes(job.id, result.status, result.failure);
    }
  }
}

}  // namespace web
