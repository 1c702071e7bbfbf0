// The window back end: the player in SDL's window. The demo runs on a thread of its own under the
// player, which is its clock (each retrace slept to an absolute deadline, so the timeline never
// drifts; paused, stepped, sped up or slowed down, or run ahead on virtual time to a seek's
// target); this thread owns SDL, the events and the presentation. The output path of a frame:
//
//   demo thread, at every retrace the player shows: the adapter's view (8-bit page or text
//     screen, and the 6-bit colour table) → the frame outputs (PNG, hashes, video), every frame,
//     none skipped → the mailbox (a triple buffer: the newest frame wins, the emulation never
//     waits), with the colour-table entries changed since the frame before
//   this thread, at the display's refresh: the newest frame → 32 bits a pixel through a 256-entry
//     table built from its colour table, (c << 2) | (c >> 4), the marked entry lit while it
//     blinks (a text screen is first rendered to 720 x 400 indices) → sharp scaling into the
//     letterboxed rectangle of the renderer's real output (4:3, or square pixels with
//     --aspect 1:1), by the graphics card or, with a renderer that draws in software, by the
//     processor in one pass → the overlay (information, timeline, palette view, help card) over
//     it → screen.
//
// On a 60 Hz display some of the 70.086 frames a second are never presented; the emulated clock
// does not slow down for that. Closing the window, q, Esc, Ctrl+C and SIGTERM set the quit flag,
// which the player's pacer turns into the demo's end at its next wait.
//
// For tests, QUENTARIBOL_HOLD_FRAME=N stops the display at frame N while the demo runs on, so
// that a screenshot sees a known picture.
#include <SDL.h>
#include <sys/prctl.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/clock/quit.h"
#include "host/frame/frame_image.h"
#include "host/output/png_writer.h"
#include "host/window/frame_mailbox.h"
#include "host/window/full_screen.h"
#include "host/window/presenter.h"
#include "host/window/sdl_keys.h"
#include "host/window/window.h"
#include "host/window/window_pacer.h"
#include "player/frame_time.h"
#include "player/overlay.h"
#include "player/player.h"
#include "player/replay.h"
#include "runtime/runtime.h"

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

// Runs on the demo's thread: the frames the player shows.
class WindowSink : public player::FrameSink {
 public:
  WindowSink(vga::Backend& outputs, FrameMailbox& mailbox, Uint32 event_type,
             std::uint64_t hold_frame)
      : outputs_(outputs), mailbox_(mailbox), event_type_(event_type), hold_frame_(hold_frame) {}

  void Show(const vga::FrameView& frame, const player::ChangedEntries& changed) override {
    ++frames_;
    if (frame.number <= hold_frame_) {
      vga::CopyFrame(frame, mailbox_.back());
      mailbox_.back_changed() = changed;
      mailbox_.Post();
      // One wake-up in the queue at a time, however far the window falls behind.
      if (!wake_pending_.exchange(true)) push_event(event_type_, kFrameReady);
    }
    outputs_.ShowView(frame);
  }

  // The window's side, before it takes the newest frame.
  void ClearWakeUp() { wake_pending_.store(false); }
  std::uint64_t frames() const { return frames_; }

 private:
  vga::Backend& outputs_;
  FrameMailbox& mailbox_;
  Uint32 event_type_;
  std::uint64_t hold_frame_;
  std::atomic<bool> wake_pending_{false};
  std::uint64_t frames_ = 0;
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
  // A renderer that draws in software anyway gives way to the window's own surface, with the
  // scaling done here; unless a renderer was asked for by name.
  const bool scale_on_cpu = DrawsInSoftware(renderer.get());
  std::unique_ptr<Presenter> presenter;
  if (scale_on_cpu && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
    renderer.reset();
    // Straight to the display (X11's shared memory), not emulated with an OpenGL texture,
    // which would bring llvmpipe back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const SDL_Surface* surface = SDL_GetWindowSurface(window.get());
    if (surface != nullptr && surface->format->BytesPerPixel == 4 &&
        surface->format->Rmask == 0xFF0000 && surface->format->Gmask == 0xFF00 &&
        surface->format->Bmask == 0xFF) {
      presenter = std::make_unique<Presenter>(window.get(), options.square_pixels);
    } else {
      renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
      if (!renderer) return no_window("cannot draw into a window");
    }
  }
  if (!presenter) {
    presenter = std::make_unique<Presenter>(renderer.get(), options.square_pixels, scale_on_cpu,
                                            SDL_GetWindowPixelFormat(window.get()));
  }
  FullScreen full_screen(window.get(), options.fullscreen, window_w, window_h);
  {
    // Black from the start, before the first retrace.
    presenter->Draw();
    presenter->Present();
  }

  // Wake-ups as exact as the system allows (inherited by the demo's thread).
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  const Uint32 event_type = SDL_RegisterEvents(1);
  FrameMailbox mailbox;
  WindowPacer pacer;
  const bool outputs_attached =
      !options.png_dir.empty() || !options.hashes_file.empty() || !options.record_file.empty();
  player::Player transport(
      pacer, player::StartPoint{options.start_frame > 0 ? options.start_frame : 1, options.paused,
                                options.speed_index, outputs_attached, options.last_frame});
  WindowSink sink(outputs, mailbox, event_type, hold_frame_from_environment());
  player::FrameGate gate(transport, sink);
  player::Overlay overlay;
  int status = 0;
  std::exception_ptr failure;
  std::thread demo([&] {
    try {
      status = player::RunPlayer(transport, gate);
    } catch (...) {
      failure = std::current_exception();
    }
    push_event(event_type, kDemoEnded);
  });

  std::uint64_t presented = 0;
  try {
    const vga::Frame* shown = nullptr;
    player::ChangedEntries changed;
    int blinking = -1;
    bool ended = false, redraw = false, drawn_animating = false;
    const auto act = [&](player::Action action) {
      player::HostDuty duty;
      {
        const std::lock_guard lock(pacer.mutex());
        duty = player::Dispatch(action, transport, overlay, MonotonicNs());
      }
      pacer.Notify();
      switch (duty) {
        case player::HostDuty::Quit:
          QuitRequested().store(true);
          pacer.Notify();
          break;
        case player::HostDuty::FullScreen:
          full_screen.Toggle();
          break;
        case player::HostDuty::Screenshot:
          if (shown != nullptr) save_frame(*shown);
          break;
        case player::HostDuty::None:
          break;
      }
      redraw = true;
    };
    // The pointer in the renderer's output pixels, which differ from the window's on a HiDPI
    // display.
    const auto to_output = [&](int x, int y) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window.get(), &ww, &wh);
      const auto [ow, oh] = presenter->OutputSize();
      return std::pair{ww > 0 ? x * ow / ww : x, wh > 0 ? y * oh / wh : y};
    };
    auto handle = [&](const SDL_Event& event) {
      switch (event.type) {
        case SDL_QUIT:
          QuitRequested().store(true);
          pacer.Notify();
          break;
        case SDL_KEYDOWN: {
          overlay.Poke(MonotonicNs());
          redraw = true;
          const std::optional<player::Key> key = PlayerKey(event.key.keysym);
          const std::optional<player::Action> action = key ? player::ActionFor(*key) : std::nullopt;
          if (action && (event.key.repeat == 0 || KeyRepeats(*action))) act(*action);
          break;
        }
        case SDL_MOUSEMOTION: {
          const auto [x, y] = to_output(event.motion.x, event.motion.y);
          overlay.PointerAt(x, y);
          overlay.Poke(MonotonicNs());
          redraw = true;
          break;
        }
        case SDL_MOUSEBUTTONDOWN: {
          if (event.button.button != SDL_BUTTON_LEFT) break;
          const auto [x, y] = to_output(event.button.x, event.button.y);
          const auto [ow, oh] = presenter->OutputSize();
          const PixelRect p = presenter->picture_rect();
          const player::Layout layout = player::LayoutFor(ow, oh, {p.x, p.y, p.w, p.h});
          overlay.PointerAt(x, y);
          if (const std::optional<std::uint64_t> seek =
                  overlay.ClickAt(x, y, layout, MonotonicNs())) {
            {
              const std::lock_guard lock(pacer.mutex());
              transport.SeekTo(*seek);
            }
            pacer.Notify();
          }
          redraw = true;
          break;
        }
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_LEAVE) overlay.PointerLeft();
          redraw = true;
          break;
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
      player::TransportState state;
      {
        const std::lock_guard lock(pacer.mutex());
        state = player::StateOf(transport);
      }
      // Frames and the demo's end arrive as events; an overlay that fades or blinks by itself
      // is drawn again at about the display's rate, and once more after the last drawing made
      // while it did: however late a slow machine comes back, the fade's end is drawn.
      const bool animating = drawn_animating || overlay.Animating(state, MonotonicNs());
      if (SDL_WaitEventTimeout(&event, animating ? 15 : 250) != 0) {
        handle(event);
        while (SDL_PollEvent(&event) != 0)
          handle(event);
      }
      sink.ClearWakeUp();
      const std::int64_t now = MonotonicNs();
      const int blink = overlay.BlinkingEntry(now);
      if (const vga::Frame* newest = mailbox.TakeNewest()) {
        shown = newest;
        changed = mailbox.taken_changed();
        presenter->Upload(*shown, blink);
        blinking = blink;
        redraw = true;
        ++presented;
      } else if (shown != nullptr && blink != blinking) {
        presenter->Upload(*shown, blink);
        blinking = blink;
        redraw = true;
      }
      if (animating) redraw = true;
      if (redraw && !ended) {
        {
          const std::lock_guard lock(pacer.mutex());
          state = player::StateOf(transport);
        }
        OverlayPainter painter;
        full_screen.PointerWanted(overlay.Visible(state, now));
        if (overlay.Visible(state, now)) {
          painter = [&](player::Canvas& canvas, const PixelRect& rect) {
            player::Presented picture;
            picture.indices = presenter->indices();
            picture.width = presenter->width();
            picture.height = presenter->height();
            picture.dac = shown != nullptr ? shown->dac.data() : nullptr;
            picture.changed = changed;
            picture.rect = {rect.x, rect.y, rect.w, rect.h};
            overlay.Draw(canvas, picture, state, now);
          };
        }
        presenter->Draw(painter);
        presenter->Present();  // waits for the display's refresh, where it can
        redraw = false;
        drawn_animating = overlay.Animating(state, now);
      }
    }
  } catch (...) {
    QuitRequested().store(true);
    pacer.Notify();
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
    info.name = "window surface";
    if (renderer) SDL_GetRendererInfo(renderer.get(), &info);
    char rate[32] = "unknown rate";
    if (known_rate) std::snprintf(rate, sizeof rate, "%d Hz", mode.refresh_rate);
    const std::uint64_t paced = transport.paced_retraces();
    std::fprintf(stderr,
                 "window: %" PRIu64 " of %" PRIu64
                 " frames presented (%s renderer%s, display %s%s); wake-up lateness p50 %.3f ms, "
                 "p99 %.3f ms, worst %.3f ms; emulation %.3f%% of a core\n",
                 presented, sink.frames(), info.name != nullptr ? info.name : "unknown",
                 scale_on_cpu ? ", scaled by the processor" : "", rate,
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : ", no vsync",
                 static_cast<double>(transport.late_quantile_ns(0.5)) / 1e6,
                 static_cast<double>(transport.late_quantile_ns(0.99)) / 1e6,
                 static_cast<double>(transport.worst_late_ns()) / 1e6,
                 paced > 1 ? 100.0 * static_cast<double>(transport.busy_ns()) /
                                 static_cast<double>(player::RetraceTimeNs(paced - 1))
                           : 0.0);
  }
  presenter.reset();
  renderer.reset();
  window.reset();
  if (failure) std::rethrow_exception(failure);
  return status;
}

}  // namespace host
