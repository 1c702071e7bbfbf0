// Every key of the player's table, from the key reaching the player (through the dispatch the
// hosts use) to the next frame drawn with its effect: the player carries the key out, the demo
// runs to the frame that shows it (a seek's target, replayed from power-on for one backwards), the
// host does its part of the key as the window does (a look, F12's and C's files; Shift+F12's file
// comes after the frame, and is timed apart), and the window's presenter draws that frame with the
// overlay over it at 960 x 720 on the processor, as the window does into its own surface.
// Each key is pressed where it is dearest: a seek backwards from the last frame, one forwards
// across the most frames, G's prompt from the first frame to the last. The clock is virtual: the
// retrace due is let through at once, so the figure is the work between the key and the frame,
// which must fit in one frame period for the key to be answered on the next frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "driver/entry.h"
#include "host/frame/frame_image.h"
#include "host/output/output_file.h"
#include "host/output/png_writer.h"
#include "host/window/cpu_presenter.h"
#include "host/window/screen_picture.h"
#include "player/chapters.h"
#include "player/dispatch.h"
#include "player/frame_time.h"
#include "player/keys.h"
#include "player/look.h"
#include "player/overlay.h"
#include "player/palette_file.h"
#include "player/player.h"
#include "player/replay.h"
#include "player/table_history.h"
#include "runtime/runtime.h"

namespace {

using player::Action;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 960, kHeight = 720;
constexpr std::uint64_t kMiddle = 12000;

// Where a key is pressed, and what is done before it (untimed): keys, and characters typed into
// the prompt, after which the key is the prompt's Enter.
struct Press {
  std::uint64_t frame = kMiddle;
  bool paused = false;
  int speed_index = player::kNormalSpeed;
  std::vector<Action> before;
  std::string typed;
};

// The first frame of the longest chapter: Page Down there runs ahead the most frames.
std::uint64_t longest_chapter_first() {
  const auto chapters = player::Chapters();
  std::size_t longest = 0;
  for (std::size_t i = 1; i + 1 < chapters.size(); ++i) {
    if (player::ChapterLast(i) - chapters[i].first >
        player::ChapterLast(longest) - chapters[longest].first)
      longest = i;
  }
  return chapters[longest].first;
}

Press where_dearest(Action action) {
  Press press;
  switch (action) {
    // A seek backwards replays from power-on: dearest to a late target, so from the last frame
    // (paused there: playing, the run would end).
    case Action::StepBack:
    case Action::Back:
    case Action::MinuteBack:
    case Action::PreviousChapter:
    case Action::FirstFrame:
      press.frame = kDemoFrames;
      press.paused = true;
      break;
    // A seek forwards runs ahead: dearest across the most frames (to the last, paused: playing,
    // the run would end there).
    case Action::MinuteForward:
      press.frame = kDemoFrames - player::FramesInSeconds(60);
      press.paused = true;
      break;
    case Action::NextChapter:
      press.frame = longest_chapter_first();
      break;
    case Action::LastChapter:
      press.frame = 1;
      break;
    // The loop's end marked on its start, near the end of the run: the run goes back to it at
    // once, replayed from power-on.
    case Action::MarkLoop:
      press.frame = kDemoFrames - 1;
      press.before = {Action::MarkLoop};
      break;
    case Action::NormalSpeed:
      press.speed_index = 0;
      break;
    case Action::Close:
      press.before = {Action::ToggleHelp};
      break;
    default:
      break;
  }
  return press;
}

// The run's tables for the X-ray and the palette timeline, recorded as the window records them
// before it opens: not yet described, so that the first drawings with them describe a slice.
void record(player::TableHistory& history) {
  history.Record();
  qbbench::PowerOn();
}

// The host: the player's pacer on a virtual clock, the sink of its frames, the window's presenter
// on a software renderer, and the window's part of each key.
class KeyHost : public player::Pacer, public player::FrameSink {
 public:
  KeyHost(SDL_Renderer* renderer, player::TableHistory& history, std::string directory)
      : presenter_(renderer, false), history_(history), directory_(std::move(directory)) {}

  std::int64_t NowNs() override { return now_; }
  void WaitUntil(std::int64_t deadline_ns) override;
  void Show(const vga::FrameView& frame, const player::ChangedEntries& changed) override {
    vga::CopyFrame(frame, frame_);
    changed_ = changed;
    fresh_ = true;
  }

  // One press of the key (the prompt's Enter when the press types into it): seconds from the
  // key to the frame drawn, or a negative number when no frame was drawn.
  double Time(Action action, const Press& press);
  // Seconds that the last press's file took after its frame, for Shift+F12.
  double saved() const { return saved_; }

 private:
  void present();
  player::HostDuty press_key();
  void host_duty(player::HostDuty duty);
  void save_screen();

  host::CpuPresenter presenter_;
  player::TableHistory& history_;
  std::string directory_;
  std::int64_t now_ = 0;
  vga::Frame frame_;
  player::ChangedEntries changed_;
  bool fresh_ = false;
  player::FrameXray xray_;
  player::XrayFrame xray_frame_;

  Action action_ = Action::TogglePause;
  const Press* press_ = nullptr;
  player::Player* transport_ = nullptr;
  player::Overlay* overlay_ = nullptr;
  bool pressed_ = false, answered_ = false, screen_picture_ = false;
  Clock::time_point start_, end_;
  double saved_ = 0;
};

double KeyHost::Time(Action action, const Press& press) {
  action_ = action;
  press_ = &press;
  now_ = 0;
  pressed_ = answered_ = screen_picture_ = fresh_ = false;
  presenter_.SetLook({});
  player::StartPoint start;
  start.frame = press.frame;
  start.paused = press.paused;
  start.speed_index = press.speed_index;
  player::Player transport(*this, start);
  player::Overlay overlay;
  transport_ = &transport;
  overlay_ = &overlay;
  player::FrameGate gate(transport, *this);
  gate.Watch(&xray_);
  player::RunPlayer(transport, gate);
  // A quit is answered when the demo has unwound.
  if (pressed_ && !answered_ && action == Action::Quit) {
    end_ = Clock::now();
    answered_ = true;
  }
  return answered_ ? std::chrono::duration<double>(end_ - start_).count() : -1;
}

void KeyHost::WaitUntil(std::int64_t deadline_ns) {
  if (!pressed_) {
    present();  // the frame where the key is pressed, as on screen before it
    for (const Action before : press_->before)
      player::Dispatch(before, *transport_, *overlay_, now_);
    for (const char c : press_->typed)
      player::PromptTakesChar(c, *transport_, *overlay_, now_);
    present();
    pressed_ = true;
    start_ = Clock::now();
    host_duty(press_key());
    // The retrace due is let through now.
    if (deadline_ns != kForever) now_ = deadline_ns;
    return;
  }
  present();
  end_ = Clock::now();
  answered_ = transport_->position() == frame_.number && !transport_->seeking();
  // Shift+F12's file is written after the frame is drawn, on a thread of its own: timed apart.
  if (screen_picture_) {
    save_screen();
    saved_ = std::chrono::duration<double>(Clock::now() - end_).count();
  }
  throw runtime::ProgramEnd{0};
}

player::HostDuty KeyHost::press_key() {
  if (!press_->typed.empty()) {
    player::PromptTakesKey("Enter", *transport_, *overlay_, now_);
    return player::HostDuty::None;
  }
  return player::Dispatch(action_, *transport_, *overlay_, now_);
}

// What the window does itself for a key, before it draws again; full screen is the window
// manager's, and not measured.
void KeyHost::host_duty(player::HostDuty duty) {
  std::string error;
  switch (duty) {
    case player::HostDuty::Quit:
      throw runtime::ProgramEnd{0};
    case player::HostDuty::Screenshot: {
      host::IndexedImage image;
      host::ToIndexedImage(frame_, image);
      if (!host::WriteIndexedPng(directory_ + "/frame.png", image, error)) std::abort();
      break;
    }
    case player::HostDuty::SavePaletteFile: {
      const std::string text = player::GimpPalette(frame_.dac.data(), frame_.number);
      if (!host::WriteWholeFile(directory_ + "/palette.gpl", text.data(), text.size(), error))
        std::abort();
      break;
    }
    case player::HostDuty::Look:
      presenter_.SetLook(player::Toggled(presenter_.look(), action_));
      break;
    case player::HostDuty::ScreenPicture:
      screen_picture_ = true;
      break;
    case player::HostDuty::FullScreen:
    case player::HostDuty::None:
      break;
  }
}

// As the window's present loop draws: the newest frame uploaded, the X-ray's part taken while it
// is wanted, the overlay over the picture where it shows.
void KeyHost::present() {
  if (fresh_) presenter_.Upload(frame_, overlay_->BlinkingEntry(now_));
  fresh_ = false;
  const bool xray_wanted = overlay_->xray_open() || overlay_->palette_open();
  if (xray_wanted) {
    xray_.Take(xray_frame_);
    history_.Analyse(player::kAnalyseSlice);
  }
  const player::TransportState state = player::StateOf(*transport_);
  host::OverlayPainter painter;
  if (overlay_->Visible(state, now_)) {
    painter = [&](player::Canvas& canvas, const host::PixelRect& rect) {
      player::Presented picture;
      picture.indices = presenter_.indices();
      picture.width = presenter_.width();
      picture.height = presenter_.height();
      picture.dac = frame_.dac.data();
      picture.changed = changed_;
      picture.rect = {rect.x, rect.y, rect.w, rect.h};
      picture.xray = xray_wanted ? &xray_frame_ : nullptr;
      picture.history = &history_;
      overlay_->Draw(canvas, picture, state, now_);
    };
  }
  presenter_.Draw(painter);
  presenter_.Present();
}

// Shift+F12: the screen drawn again with its overlay, as a PNG.
void KeyHost::save_screen() {
  const player::TransportState state = player::StateOf(*transport_);
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb = presenter_.Capture(
      [&](player::Canvas& canvas, const host::PixelRect& rect) {
        player::Presented picture;
        picture.indices = presenter_.indices();
        picture.width = presenter_.width();
        picture.height = presenter_.height();
        picture.dac = frame_.dac.data();
        picture.rect = {rect.x, rect.y, rect.w, rect.h};
        overlay_->Draw(canvas, picture, state, now_);
      },
      w, h);
  // The window goes on meanwhile; timed here to the file's end.
  host::ScreenPictureWriter writer;
  writer.Write(std::move(rgb), w, h, directory_ + "/screen.png", directory_);
}

void BM_Key(benchmark::State& state, Action action, Press press) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (renderer == nullptr) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  char directory[] = "/tmp/qb-key-bench-XXXXXX";
  if (::mkdtemp(directory) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  qbbench::PowerOn();
  const bool describes = action == Action::ToggleXray || action == Action::ToggleTimeline ||
                         action == Action::TogglePalette;
  std::vector<double> presses;
  double saved = 0;
  {
    player::TableHistory history;
    record(history);
    KeyHost host(renderer, history, directory);
    for (auto _ : state) {
      if (describes) record(history);
      const double seconds = host.Time(action, press);
      if (seconds < 0) {
        state.SkipWithError("the key's frame was not drawn");
        break;
      }
      state.SetIterationTime(seconds);
      presses.push_back(seconds);
      saved = std::max(saved, host.saved());
    }
  }
  qbbench::PowerOn();
  std::filesystem::remove_all(directory);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  // The median, as a loaded machine makes some presses slow whatever the key.
  std::sort(presses.begin(), presses.end());
  if (!presses.empty()) {
    state.counters["median_ms"] = presses[presses.size() / 2] * 1e3;
    state.counters["worst_ms"] = presses.back() * 1e3;
  }
  if (saved > 0) state.counters["file_after_ms"] = saved * 1e3;
}

// A benchmark for each key of the table, named by the help card's name of the key, and one for
// the prompt's Enter on the last frame, typed on the first.
const bool registered = [] {
  const auto add = [](const std::string& name, Action action, const Press& press) {
    benchmark::RegisterBenchmark(("BM_Key/" + name).c_str(), BM_Key, action, press)
        ->Iterations(21)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  for (const player::KeyBinding& binding : player::KeyBindings())
    add(std::string(binding.key), binding.action, where_dearest(binding.action));
  Press prompt;
  prompt.frame = 1;
  prompt.paused = true;
  prompt.before = {Action::GoTo};
  prompt.typed = std::to_string(kDemoFrames);
  add("G " + prompt.typed + " Enter", Action::GoTo, prompt);
  return true;
}();

}  // namespace
