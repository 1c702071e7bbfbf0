// The window back end: the player in SDL's window. The demo runs on a thread of its own under the
// player, which is its clock (each retrace slept to an absolute deadline, so the timeline never
// drifts; paused, stepped, sped up or slowed down, or run ahead on virtual time to a seek's
// target); this thread owns SDL, the events and the presentation. The output path of a frame:
//
//   demo thread, at every retrace the player shows: the adapter's view (8-bit page or text
//     screen, and the 6-bit colour table) → the frame outputs (PNG, hashes, video), every frame,
//     none skipped → the mailbox (a triple buffer: the newest frame wins, the emulation never
//     waits), with the colour-table entries changed since the frame before (window_sink)
//   this thread, at the display's refresh (present_loop): the newest frame → 32 bits a pixel
//     through a 256-entry table built from its colour table, (c << 2) | (c >> 4), the marked
//     entry lit while it blinks (a text screen is first rendered to 720 x 400 indices) → sharp
//     scaling into the letterboxed rectangle of the renderer's real output (4:3, or square
//     pixels with --aspect 1:1), by the graphics card or, with a renderer that draws in
//     software, by the processor in one pass (presenter) → the overlay (information, timeline,
//     palette view, help card) over it → screen.
//
// On a 60 Hz display some of the 70.086 frames a second are never presented; the emulated clock
// does not slow down for that. Closing the window, q, Esc, Ctrl+C and SIGTERM set the quit flag,
// which the player's pacer turns into the demo's end at its next wait. A display that goes away
// ends the run the same way, after one line, with status 1: the outputs are then finished by the
// program as after a quit.
#include <SDL.h>
#include <sys/prctl.h>

#include <cstdio>
#include <exception>
#include <thread>

#include "host/clock/quit.h"
#include "host/window/event_wait.h"
#include "host/window/frame_mailbox.h"
#include "host/window/full_screen.h"
#include "host/window/present_loop.h"
#include "host/window/save_place.h"
#include "host/window/window.h"
#include "host/window/window_input.h"
#include "host/window/window_open.h"
#include "host/window/window_pacer.h"
#include "host/window/window_sink.h"
#include "host/window/window_stats.h"
#include "host/window/x11_display.h"
#include "player/overlay.h"
#include "player/player.h"
#include "player/replay.h"

namespace host {
namespace {

// The demo's thread: the player from its start point to the demo's end, then the window told.
class DemoThread {
 public:
  DemoThread(player::Player& transport, player::FrameGate& gate, WindowPacer& pacer,
             EventWait& events)
      : pacer_(pacer), thread_([this, &transport, &gate, &events] {
          try {
            end_ = player::RunPlayer(transport, gate);
          } catch (...) {
            failure_ = std::current_exception();
          }
          events.Post(kDemoEnded);
        }) {}
  // Asks for a quit (the thread's next wait ends the demo) and joins it, the adapter then let go.
  ~DemoThread() {
    if (thread_.joinable()) Join(true);
  }
  DemoThread(const DemoThread&) = delete;
  DemoThread& operator=(const DemoThread&) = delete;

  void Join(bool quit) {
    if (quit) {
      QuitRequested().store(true);
      pacer_.Notify();
    }
    thread_.join();
    vga::Attach(nullptr, nullptr);
  }
  // How the demo ended, or what it threw, after Join.
  runtime::ProgramEnd Result() const {
    if (failure_) std::rethrow_exception(failure_);
    return end_;
  }

 private:
  WindowPacer& pacer_;
  runtime::ProgramEnd end_;
  std::exception_ptr failure_;
  std::thread thread_;
};

player::StartPoint start_point(const WindowSettings& settings) {
  return {.frame = settings.start_frame,
          .paused = settings.paused,
          .speed_index = settings.speed_index,
          .outputs_attached = settings.outputs_attached,
          .last_frame = settings.last_frame,
          .loop_first = settings.loop_first,
          .loop_last = settings.loop_last,
          .loop_whole = settings.loop_whole};
}

}  // namespace

runtime::ProgramEnd RunInWindow(const WindowSettings& settings, vga::Backend& outputs) {
  // The quit signals are ours (they set the quit flag), not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
  if (!StartVideo()) return {NoWindow("no display to open a window on")};
  // Before the window opens, so that the window and the demo's thread start as close together
  // as without it. A run-time error on the way is the player's run's to report, when that run
  // reaches it.
  player::TableHistory history;
  history.Record();
  SdlSession session;
  OpenWindow open;
  if (!Open(settings, open)) return {1};
  WatchX11Display(open.window.get());
  Presenter& presenter = *open.presenter;
  presenter.SetLook(settings.look);
  FullScreen full_screen(open.window.get(), settings.full_screen, open.windowed_w, open.windowed_h);
  // Black from the start, before the first retrace.
  presenter.Draw();
  presenter.Present();

  // Wake-ups as exact as the system allows (inherited by the demo's thread).
  prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
  EventWait events(open.window.get());
  FrameMailbox mailbox;
  WindowPacer pacer;
  player::Player transport(pacer, start_point(settings));
  WindowSink sink(outputs, mailbox, events, HoldFrameFromEnvironment());
  player::FrameGate gate(transport, sink);
  player::FrameXray xray;
  gate.Watch(&xray);
  player::Overlay overlay;
  WindowInput input(open.window.get(), presenter, full_screen, transport, pacer, overlay);
  const SaveContext here = SaveContextNow();
  const SavePlace saves{SaveDirectory(here), here.home};
  overlay.SetSavePlace("F12, Shift+F12 and C save in " + ShownPath(saves.dir, saves.home, 28));
  input.SaveIn(saves);
  PresentLoop loop({presenter, full_screen, input, events, mailbox, sink, transport, pacer, overlay,
                    xray, history});
  DemoThread demo(transport, gate, pacer, events);

  if (loop.Run() == PresentLoop::End::DisplayLost) {
    std::fprintf(stderr, "quentaribol: the display went away\n");
    demo.Join(true);
    open.Abandon();
    session.abandoned = true;
    // An output that failed meanwhile still says so.
    demo.Result();
    return {1};
  }
  demo.Join(false);
  if (settings.stats) {
    PrintWindowStats(open.window.get(), open.renderer.get(), open.scale_on_cpu, loop.presented(),
                     sink.frames(), transport);
  }
  return demo.Result();
}

}  // namespace host
