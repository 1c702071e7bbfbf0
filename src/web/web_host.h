// The web host: the demo run again and again under the page's clock, as the page asks.
//
// The host is the demo's clock. At each retrace it takes the page's commands, then lets the
// retrace through once it is due by the page's pacing; until then it hands the page the newest
// frame and yields to the browser until its next animation frame. Every retrace is emulated, so
// the page shows what a headless run writes.
//
// Seeking is replay: a seek forwards runs ahead on virtual time, dropping the frames before the
// target; a seek backwards, hashes() and new data unwind the running demo (Restart, thrown from
// the clock), and the demo starts again from power-on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "web/canvas_backend.h"
#include "web/pacing.h"
#include "web/page_bridge.h"

namespace web {

class WebHost : public vga::Clock {
 public:
  // Plays forever: from frame 1, or wherever the page's first commands say.
  [[noreturn]] void Run();

  void WaitFor(std::uint64_t retrace) override;

 private:
  struct HashRequest {
    int id;
    std::uint64_t first, last;
  };
  // Thrown from the clock to unwind the demo.
  struct Restart {};

  // Carries out one command; throws Restart when the demo must start again.
  void apply(const Command& command, std::uint64_t waiting_for);
  void seek(std::uint64_t frame, std::uint64_t waiting_for);
  // Shows the newest frame and yields to the browser.
  void yield_to_page();
  // After the end of a run: shows the last frame and takes commands until one needs a new run.
  void idle();
  void run_hashes();

  Pacing pacing_;
  CanvasBackend canvas_;
  std::uint64_t target_ = 1;  // the frame a seek runs to; 0 when none
  bool running_ = false;      // the demo is between its start and its end
  bool ended_ = false;
  std::string data_directory_;
  std::vector<HashRequest> hashes_;
  double yielded_ms_ = 0;
};

}  // namespace web
