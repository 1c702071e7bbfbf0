// Seeking in the player: a seek backwards restarts the demo from power-on and runs it on virtual
// time, its frames dropped, up to the target, so its cost is that of the run up to there. Each
// case seeks from the end of the run to a frame and stops when that frame is shown (the goal:
// at most 50 ms for any frame, the last the dearest, as in the page); a step back is a seek to the
// frame before.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_support.h"
#include "player/player.h"
#include "player/replay.h"
#include "runtime/runtime.h"

namespace {

// Stops the run once the target is on screen, paused: the first time the player has to wait.
class StopWhenShown : public player::Pacer {
 public:
  std::int64_t NowNs() override { return 0; }
  void WaitUntil(std::int64_t) override { throw runtime::ProgramEnd{0}; }
};

class CountShown : public player::FrameSink {
 public:
  void Show(const vga::FrameView& frame, const player::ChangedEntries&) override {
    last = frame.number;
  }
  std::uint64_t last = 0;
};

void BM_SeekBackTo(benchmark::State& state) {
  const auto target = static_cast<std::uint64_t>(state.range(0));
  qbbench::PowerOn();
  for (auto _ : state) {
    StopWhenShown pacer;
    player::Player transport(pacer, player::StartPoint{target, true});
    CountShown shown;
    player::FrameGate gate(transport, shown);
    player::RunPlayer(transport, gate);
    if (shown.last != target) state.SkipWithError("the target was not shown");
  }
  qbbench::PowerOn();
}
BENCHMARK(BM_SeekBackTo)
    ->Arg(1)
    ->Arg(8609)
    ->Arg(12000)
    ->Arg(20708)
    ->Arg(25481)
    ->Unit(benchmark::kMillisecond);

}  // namespace
