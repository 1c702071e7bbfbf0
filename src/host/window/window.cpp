// The window back end. The demo runs on a thread of its own, paced by the real-time clock (each
// retrace slept to its absolute deadline, so the timeline never drifts); this thread owns SDL,
// the events and the presentation. The output path of a frame:
//
//   demo thread, at every retrace: the adapter's snapshot (8-bit page or text screen, and the
//     6-bit colour table) → the frame outputs (PNG, hashes), every frame, none skipped
//     → the mailbox (a triple buffer: the newest frame wins, the emulation never waits)
//   this thread, at the display's refresh (vsync): the newest frame → 32 bits a pixel through a
//     256-entry table built from the frame's colour table, (c << 2) | (c >> 4) (a text screen is
//     first rendered to 720 x 400 indices) → streaming texture → nearest-neighbour to a whole
//     multiple → one linear step to the letterboxed rectangle (4:3, or square pixels with
//     --aspect 1:1) → screen, black bars around it.
//
// On a 60 Hz display some of the 70.086 frames a second are never presented; the emulated clock
// does not slow down for that. Esc, closing the window, Ctrl+C and SIGTERM set the quit flag,
// which the clock turns into the demo's end at its next retrace.
//
// For tests, QUENTARIBOL_HOLD_FRAME=N stops the display at frame N while the demo runs on, so
// that a screenshot sees a known picture.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "host/app/run.h"
#include "host/clock/last_frame_clock.h"
#include "host/clock/quit.h"
#include "host/clock/real_clock.h"
#include "host/clock/retrace_time.h"
#include "host/frame/frame_image.h"
#include "host/output/png_writer.h"
#include "host/window/frame_mailbox.h"
#include "host/window/presenter.h"
#include "host/window/window.h"

namespace host {
namespace {

// Codes of the one event type the demo thread pushes.
constexpr Sint32 kFrameReady = 1;
constexpr Sint32 kDemoEnded = 2;

void push_event(Uint32 type, Sint32 code) {
  SDL_Event event{};
  event.type = type;
  event.user.code = code;
  SDL_PushEvent(&event);
}

// Runs on the demo's thread.
class WindowBackend : public vga::Backend {
 public:
  WindowBackend(vga::Backend& outputs, FrameMailbox& mailbox, const RealClock& clock,
                Uint32 event_type, std::uint64_t hold_frame)
      : outputs_(outputs),
        mailbox_(mailbox),
        clock_(clock),
        event_type_(event_type),
        hold_frame_(hold_frame) {}

  void Show(const vga::Frame& frame) override {
    timeline_error_ns_ = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::steady_clock::now() - clock_.start())
                             .count() -
                         RetraceTimeNs(frame.number);
    frames_ = frame.number;
    if (frame.number <= hold_frame_) {
      mailbox_.back() = frame;
      mailbox_.Post();
      // One wake-up in the queue at a time, however far the window falls behind.
      if (!wake_pending_.exchange(true)) push_event(event_type_, kFrameReady);
    }
    outputs_.Show(frame);
  }

  // The window's side, before it takes the newest frame.
  void ClearWakeUp() { wake_pending_.store(false); }

  std::uint64_t frames() const { return frames_; }
  std::int64_t timeline_error_ns() const { return timeline_error_ns_; }

 private:
  vga::Backend& outputs_;
  FrameMailbox& mailbox_;
  const RealClock& clock_;
  Uint32 event_type_;
  std::uint64_t hold_frame_;
  std::atomic<bool> wake_pending_{false};
  std::uint64_t frames_ = 0;
  std::int64_t timeline_error_ns_ = 0;
};

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

struct SdlSession {
  ~SdlSession() { SDL_Quit(); }
};

std::uint64_t hold_frame_from_environment() {
  const char* text = std::getenv("QUENTARIBOL_HOLD_FRAME");
  if (text == nullptr) return UINT64_MAX;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(text, &end, 10);
  return end != text && *end == '\0' && n > 0 ? n : UINT64_MAX;
}

// The default is 3 x 320 x 240, less when the desktop has no room for it.
int window_scale(const Options& options, int base_w, int base_h) {
  if (options.scale > 0) return options.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 3;
  int scale = 3;
  while (scale > 1 && (base_w * scale > usable.w || base_h * scale > usable.h))
    --scale;
  return scale;
}

class FullScreen {
 public:
  FullScreen(SDL_Window* window, bool on, int windowed_w, int windowed_h)
      : window_(window), on_(on), windowed_w_(windowed_w), windowed_h_(windowed_h) {
    SDL_ShowCursor(on_ ? SDL_DISABLE : SDL_ENABLE);
  }

  void Toggle() {
    if (!on_) {
      SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
      on_ = true;
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
      on_ = false;
    }
    SDL_ShowCursor(on_ ? SDL_DISABLE : SDL_ENABLE);
  }

 private:
  SDL_Window* window_;
  bool on_;
  int windowed_w_, windowed_h_;
};

void save_frame(const vga::Frame& frame) {
  IndexedImage image;
  ToIndexedImage(frame, image);
  char name[48];
  std::snprintf(name, sizeof name, "quentaribol-frame-%06" PRIu64 ".png", frame.number);
  std::string error;
  if (WriteIndexedPng(name, image, error)) {
    std::fprintf(stderr, "quentaribol: wrote %s\n", name);
  } else {
    std::fprintf(stderr, "quentaribol: %s\n", error.c_str());
  }
}

// SDL falls back to drivers that draw where nobody looks (offscreen, dummy) when there is no
// display; those only when asked for by name. Without WAYLAND_DISPLAY no Wayland compositor is
// tried either, as its probe would print a complaint of its own.
bool start_video() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return SDL_Init(SDL_INIT_VIDEO) == 0;
  std::string first_error;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && std::getenv("WAYLAND_DISPLAY") == nullptr) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    if (first_error.empty()) first_error = SDL_GetError();
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    first_error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  SDL_SetError("%s", first_error.empty() ? "no video driver" : first_error.c_str());
  return false;
}

int no_window(const char* what) {
  std::fprintf(stderr, "quentaribol: %s (%s); use --headless to run without a display\n", what,
               SDL_GetError());
  return 1;
}

}  // namespace

int RunInWindow(const Options& options, vga::Backend& outputs) {
  // The quit signals are ours (they set the quit flag), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  if (!start_video()) return no_window("no display to open a window on");
  SdlSession session;

  const int base_w = 320, base_h = options.square_pixels ? 200 : 240;
  const int scale = window_scale(options, base_w, base_h);
  const int window_w = base_w * scale, window_h = base_h * scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::unique_ptr<SDL_Window, SdlDeleter> window(SDL_CreateWindow(
      "QUENTARIBOL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, window_w, window_h, flags));
  if (!window) return no_window("cannot open a window");
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) return no_window("cannot draw into a window");
  FullScreen full_screen(window.get(), options.fullscreen, window_w, window_h);
  auto presenter = std::make_unique<Presenter>(renderer.get(), options.square_pixels);
  {
    // Black from the start, before the first retrace.
    presenter->Draw();
    SDL_RenderPresent(renderer.get());
  }

  const Uint32 event_type = SDL_RegisterEvents(1);
  FrameMailbox mailbox;
  RealClock clock;
  WindowBackend backend(outputs, mailbox, clock, event_type, hold_frame_from_environment());
  LastFrameClock until_last(clock, options.last_frame);
  vga::Attach(&until_last, &backend);
  int status = 0;
  std::exception_ptr failure;
  std::thread demo([&] {
    try {
      status = RunDemoProgram();
    } catch (...) {
      failure = std::current_exception();
    }
    push_event(event_type, kDemoEnded);
  });

  std::uint64_t presented = 0;
  try {
    const vga::Frame* shown = nullptr;
    bool ended = false, redraw = false;
    auto handle = [&](const SDL_Event& event) {
      switch (event.type) {
        case SDL_QUIT:
          QuitRequested().store(true);
          break;
        case SDL_KEYDOWN: {
          const SDL_Keycode key = event.key.keysym.sym;
          const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
          const bool first = event.key.repeat == 0;
          if (key == SDLK_ESCAPE) {
            QuitRequested().store(true);
          } else if (first &&
                     (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))) {
            full_screen.Toggle();
            redraw = true;
          } else if (first && key == SDLK_F12 && shown != nullptr) {
            save_frame(*shown);
          }
          break;
        }
        case SDL_WINDOWEVENT:
        case SDL_RENDER_TARGETS_RESET:
          redraw = true;
          break;
        default:
          if (event.type == event_type && event.user.code == kDemoEnded) ended = true;
          break;
      }
    };
    while (!ended) {
      SDL_Event event;
      // The timeout only bounds the wait; frames and the demo's end arrive as events.
      if (SDL_WaitEventTimeout(&event, 250) != 0) {
        handle(event);
        while (SDL_PollEvent(&event) != 0)
          handle(event);
      }
      backend.ClearWakeUp();
      if (const vga::Frame* newest = mailbox.TakeNewest()) {
        shown = newest;
        presenter->Upload(*shown);
        redraw = true;
        ++presented;
      }
      if (redraw && !ended) {
        presenter->Draw();
        SDL_RenderPresent(renderer.get());  // waits for the display's refresh
        redraw = false;
      }
    }
  } catch (...) {
    QuitRequested().store(true);
    demo.join();
    vga::Attach(nullptr, nullptr);
    throw;
  }
  demo.join();
  vga::Attach(nullptr, nullptr);

  if (options.stats) {
    SDL_DisplayMode mode{};
    const bool known_rate =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window.get()), &mode) == 0 &&
        mode.refresh_rate > 0;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer.get(), &info);
    char rate[32] = "unknown rate";
    if (known_rate) std::snprintf(rate, sizeof rate, "%d Hz", mode.refresh_rate);
    std::fprintf(stderr,
                 "window: %" PRIu64 " of %" PRIu64
                 " frames presented (%s renderer, display %s%s); wake-up lateness p50 %.3f ms, "
                 "p99 %.3f ms, worst %.3f ms; emulation %.3f%% of a core; "
                 "timeline %+.3f ms at frame %" PRIu64 "\n",
                 presented, backend.frames(), info.name != nullptr ? info.name : "unknown", rate,
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : ", no vsync",
                 static_cast<double>(clock.late_quantile_ns(0.5)) / 1e6,
                 static_cast<double>(clock.late_quantile_ns(0.99)) / 1e6,
                 static_cast<double>(clock.worst_late_ns()) / 1e6,
                 clock.retraces() > 1 ? 100.0 * static_cast<double>(clock.busy_ns()) /
                                            static_cast<double>(RetraceTimeNs(clock.retraces() - 1))
                                      : 0.0,
                 static_cast<double>(backend.timeline_error_ns()) / 1e6, backend.frames());
  }
  presenter.reset();
  renderer.reset();
  window.reset();
  if (failure) std::rethrow_exception(failure);
  return status;
}

}  // namespace host
