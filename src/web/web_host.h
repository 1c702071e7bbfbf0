// The web host: the demo under the player, run again and again as the page asks.
//
// The player is the demo's clock; the host is its pacer. The player lets each retrace through
// once it is due (performance.now() and the exact rate, from the last anchor, so nothing
// drifts); until then the host hands the page the newest frame, yields to the browser until its
// next animation frame and takes the page's commands. Every retrace is emulated, so the page
// shows what a headless run writes.
//
// Seeking is the player's replay from power-on, during which the host yields to the browser as
// well. hashes() and new data also need the demo from power-on: the host unwinds the running demo
// (Unwind, thrown from the pacer), does that, and starts the player again at the frame it was on.
// Whatever fails on the C++ side ends as the page's report or a rejected promise; the page goes
// on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "player/frame_xray.h"
#include "player/look.h"
#include "player/overlay.h"
#include "player/player.h"
#include "player/replay.h"
#include "player/table_history.h"
#include "web/canvas_backend.h"
#include "web/page_bridge.h"
#include "web/page_names.h"

namespace web {

class WebHost : public player::Pacer {
 public:
  explicit WebHost(const player::StartPoint& start);
  // Plays for as long as the page is open.
  [[noreturn]] void Run();

  std::int64_t NowNs() override;
  void WaitUntil(std::int64_t deadline_ns) override;

 private:
  // Work that needs the demo from power-on, done between runs: hash lines or a clip's frames.
  struct Job {
    CommandKind kind;
    int id;
    std::uint64_t first, last;
  };
  // Thrown from the pacer to unwind the demo.
  struct Unwind {};
  // The frame gate, which also yields to the page every so often during long work: over the
  // frames a seek's replay runs through as over those it shows, so the page is answered during a
  // seek. The frames stay as they are.
  class Gate : public player::FrameGate {
   public:
    explicit Gate(WebHost& host) : FrameGate(host.player_, host.canvas_), host_(host) {}
    void ShowView(const vga::FrameView& frame) override;

   private:
    WebHost& host_;
  };
  // The clock the run's tables are recorded on: it never waits, and yields to the page as the
  // gate does, so that the page is answered and drawn while they are recorded.
  class RecordingClock : public vga::Clock {
   public:
    explicit RecordingClock(WebHost& host) : host_(host) {}
    void WaitFor(std::uint64_t retrace) override { host_.yield_when_due(retrace); }

   private:
    WebHost& host_;
  };

  // Carries out one command; throws Unwind when the demo must start again from power-on.
  void apply(const Command& command);
  // What never needs a new run, even after the end (the pointer, the speed, a hidden tab, the
  // picture's shape): true when the command was one of them.
  bool apply_setting(const Command& command);
  // What needs the demo from power-on (hash lines, a clip, other data): throws Unwind.
  void apply_to_run(const Command& command);
  // What moves the transport: after the end, a new run from the frame it asks for.
  void apply_to_transport(const Command& command);
  [[noreturn]] void restart_at(std::uint64_t frame);
  void set_speed(double speed);
  void set_hidden(bool hidden);
  void point(const Command& command);
  void click(double x, double y);
  // A key or a button: the overlay's, the transport's, or nothing on a page.
  void dispatch(player::Action action);
  // Shows the newest frame, yields to the browser and takes the commands that came meanwhile.
  void yield_to_page();
  // During long work (a seek's replay, the recording of the tables): yields when the page has
  // waited long enough, looking at the clock every few retraces.
  void yield_when_due(std::uint64_t retrace);
  // Records the run's tables, yielding to the page meanwhile: true when they are recorded; false
  // when a command that needs the demo from power-on (Unwind) stopped it, and then it is due
  // again once the next run's frame is shown.
  bool record_history();
  // Once the run's first frame has been painted, on data whose tables are not recorded: throws
  // Unwind, so that they are recorded before the run starts again from its frame.
  void record_history_when_shown();
  // The picture where the player's letterbox rectangle puts it on the page's canvas.
  CanvasLayout place_picture();
  // The overlay over the picture, drawn again when anything of it changed.
  void draw_overlay(const CanvasLayout& layout, std::int64_t now_ns);
  void report();
  void run_jobs();
  // The X-ray's part of a drawing: the pixels of the newest frame compared, a few milliseconds
  // of describing the run, and the panel's text for the page; true while the run is still
  // being described.
  bool take_xray(player::Presented& presented, const player::TransportState& state);

  player::Player player_;
  player::Overlay overlay_{PageLeavesOut()};
  CanvasBackend canvas_;
  Gate gate_{*this};
  // The run's tables, recorded once the first run of each set of data has shown a frame, and
  // the X-ray of the frame on screen.
  player::TableHistory history_;
  std::string history_data_;  // the data they are of
  bool history_due_ = false;  // to be recorded before the next run
  bool recording_ = false;    // they are being recorded: no run, and nothing to analyse yet
  int turns_shown_ = 0;       // turns since the first frame on data without them was presented
  player::FrameXray xray_;
  player::XrayFrame xray_frame_;
  std::string xray_text_;
  bool running_ = false;  // the demo is between its start and its end
  bool ended_ = false;
  std::uint64_t on_screen_ = 0;  // the frame the page shows
  bool hidden_paused_ = false;   // paused because the tab was hidden
  bool square_pixels_ = false;   // else 4:3
  player::Look look_;            // as the page's choice of looks says
  std::string shaded_rows_;      // as last placed on the page
  std::string data_directory_;
  std::vector<Job> jobs_;
  double yielded_ms_ = 0;   // when the page's turn began
  bool answering_ = false;  // the turn took commands

  // The overlay as last drawn: on the canvas or not, over which frame and layout, and whether
  // a command has changed it since.
  std::vector<std::uint8_t> layer_;
  bool overlay_shown_ = false;
  bool overlay_changed_ = true;
  bool prompt_keys_ = false;  // the page was told the prompt's keys: no full screen
  std::uint64_t overlay_frame_ = 0;
  CanvasLayout layout_;
};

}  // namespace web
