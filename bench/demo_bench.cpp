// The demo's own work: the picture decoder, each scene's per-frame routine after its set-up and
// one pass of FadeTo, all with no clock and no back end; then the whole headless run with frame
// hashes against hashing the same number of frames alone, both in this process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "driver/resources.h"
#include "driver/run_once.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "host/clock/virtual_clock.h"
#include "host/frame/frame_hash.h"
#include "host/output/fanout.h"
#include "host/output/hash_output.h"
#include "picture/picture.h"
#include "scenes/crossfade.h"
#include "scenes/lines.h"
#include "scenes/logo.h"
#include "scenes/program_state.h"
#include "scenes/rainbow.h"
#include "scenes/rotation.h"
#include "scenes/static_screen.h"

namespace {

void BM_LoadPicture(benchmark::State& state) {
  qbbench::PowerOn();
  StartGraphics(2);
  for (auto _ : state) {
    LoadPicture("mirran.000", 0, VScreen1);
    benchmark::ClobberMemory();
  }
  qbbench::PowerOn();
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMicrosecond);

// Graphics mode with the two pages and the resources, as the script has them before its scenes.
void start_demo() {
  qbbench::PowerOn();
  StartGraphics(2);
  LoadResources();
}

struct SceneCase {
  void (*setup)();
  void (*step)();
};

void run_scene(benchmark::State& state, SceneCase scene) {
  start_demo();
  scene.setup();
  for (auto _ : state) {
    scene.step();
    benchmark::ClobberMemory();
  }
  qbbench::PowerOn();
}

void logo_setup() {
  LogoEnter();
  while (SceneNumber != 2) {
    SceneNumber = 1;
    LogoRiseStep();
  }
}
void lines_setup() {
  LogoEnter();
  LinesInit();
}
void diamond_setup() {
  lines_setup();
  DiamondInit();
}
void rainbow_setup() {
  PictureOneSetup();
  RainbowSetup();
}
void static_setup() {
  StaticSetup();
  SceneNumber = 10;  // with the flash cycle
}

BENCHMARK_CAPTURE(run_scene, LogoCycleStep, SceneCase{logo_setup, LogoCycleStep});
BENCHMARK_CAPTURE(run_scene, LinesStep, SceneCase{lines_setup, LinesStep});
BENCHMARK_CAPTURE(run_scene, DiamondStep, SceneCase{diamond_setup, DiamondStep});
BENCHMARK_CAPTURE(run_scene, PictureOneStep, SceneCase{PictureOneSetup, PictureOneStep});
BENCHMARK_CAPTURE(run_scene, PictureTwoStep, SceneCase{PictureTwoSetup, PictureTwoStep});
BENCHMARK_CAPTURE(run_scene, RainbowStep, SceneCase{rainbow_setup, RainbowStep});
BENCHMARK_CAPTURE(run_scene, CrossfadeStep, SceneCase{CrossfadeSetup, CrossfadeStep});
BENCHMARK_CAPTURE(run_scene, StaticStep, SceneCase{static_setup, StaticStep});

// One pass of FadeTo: read the table, step every component, show it. The goal flips between
// white and black so that every pass moves every component.
void BM_FadeToPass(benchmark::State& state) {
  qbbench::PowerOn();
  StartGraphics(2);
  Palette white, black, work;
  PaletteWhite(white);
  PaletteBlack(black);
  ShowPalette(black);
  const Palette* goal = &white;
  int passes = 0;
  for (auto _ : state) {
    ReadPalette(work);
    StepToward(work, *goal, 0, 255);
    ShowPalette(work);
    if (++passes == 63) {
      passes = 0;
      goal = goal == &white ? &black : &white;
    }
  }
  qbbench::PowerOn();
}
BENCHMARK(BM_FadeToPass);

// The whole demo on the virtual clock with every frame hashed to a file, as
// `quentaribol --headless --hashes FILE` runs it, and then hashing as many graphics frames alone,
// its floor. The two alternate so that a change in the machine's speed touches both alike; the
// time reported is the run's, and hash_ratio is the run over the hashing.
void BM_HeadlessRunHashes(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "qb_bench_hashes").string();
  vga::Frame frame = qbbench::PictureFrame();
  std::uint64_t frames = 0;
  double run_s = 0, hash_s = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    qbbench::PowerOn();
    host::Fanout outputs;
    host::HashOutput hashes(path, {});
    outputs.Add(&hashes);
    host::VirtualClock clock;
    if (RunDemoOnce(clock, outputs).status != 0) state.SkipWithError("the demo failed");
    hashes.Finish();
    frames = outputs.frames();
    const std::chrono::duration<double> run = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(run.count());
    run_s += run.count();

    start = std::chrono::steady_clock::now();
    for (std::uint64_t n = 1; n <= frames; ++n) {
      frame.number = n;
      frame.dac[0] = static_cast<std::uint8_t>(n & 63);
      benchmark::DoNotOptimize(host::FrameHash(frame));
    }
    hash_s += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::filesystem::remove(path);
  const auto n = static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["run_ms"] = 1e3 * run_s / n;
  state.counters["hash_alone_ms"] = 1e3 * hash_s / n;
  state.counters["hash_ratio"] = hash_s > 0 ? run_s / hash_s : 0;
  qbbench::PowerOn();
}
BENCHMARK(BM_HeadlessRunHashes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
