// The X-ray: --explain, its grouped lines and --palette-timeline over the whole headless run
// (the demo, the analyser and the file together, as the program runs them), and the analyser's
// search on the frame of the run that takes it longest.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "driver/run_once.h"
#include "host/clock/virtual_clock.h"
#include "host/output/explain_output.h"
#include "host/output/grouped_output.h"
#include "host/output/palette_timeline_output.h"
#include "xray/change.h"

namespace {

template <typename Output>
void whole_run(benchmark::State& state, const char* name, auto make) {
  const std::string path = (std::filesystem::temp_directory_path() / name).string();
  for (auto _ : state) {
    qbbench::PowerOn();
    Output output = make(path);
    host::VirtualClock clock;
    if (RunDemoOnce(clock, output).status != 0) state.SkipWithError("the demo failed");
    output.Finish();
  }
  std::filesystem::remove(path);
  qbbench::PowerOn();
}

void BM_ExplainWholeRun(benchmark::State& state) {
  whole_run<host::ExplainOutput>(state, "qb_bench_explain.jsonl", [](const std::string& path) {
    return host::ExplainOutput(path, {});
  });
}
BENCHMARK(BM_ExplainWholeRun)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The grouped lines of the whole run: the same analysis as --explain, grouped by chapter, with
// only the lines written.
void BM_GroupedWholeRun(benchmark::State& state) {
  whole_run<host::GroupedOutput>(state, "qb_bench_grouped.jsonl", [](const std::string& path) {
    return host::GroupedOutput(path, {}, host::GroupedFormat::kJsonLines);
  });
}
BENCHMARK(BM_GroupedWholeRun)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PaletteTimelineWholeRun(benchmark::State& state) {
  whole_run<host::PaletteTimelineOutput>(
      state, "qb_bench_timeline.png",
      [](const std::string& path) { return host::PaletteTimelineOutput(path, {}); });
}
BENCHMARK(BM_PaletteTimelineWholeRun)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Every frame's table, in order, from one headless run.
class Tables : public vga::Backend {
 public:
  void Show(const vga::Frame& frame) override { tables.push_back(frame.dac); }
  std::vector<xray::Table> tables;
};

const std::vector<xray::Table>& run_tables() {
  static const std::vector<xray::Table> tables = [] {
    qbbench::PowerOn();
    Tables run;
    host::VirtualClock clock;
    RunDemoOnce(clock, run);
    qbbench::PowerOn();
    return run.tables;
  }();
  return tables;
}

// The frame whose search takes longest: each pair timed three times, the least of the three
// kept, so that one interruption does not pick a frame.
std::size_t worst_frame() {
  const auto& tables = run_tables();
  std::size_t worst = 1;
  double worst_s = 0;
  xray::Ops previous;
  for (std::size_t i = 1; i < tables.size(); ++i) {
    double least = 1e9;
    xray::Ops ops;
    for (int k = 0; k < 3; ++k) {
      const auto start = std::chrono::steady_clock::now();
      ops = xray::DescribeChange(tables[i - 1], tables[i], previous);
      least = std::min(
          least, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!ops.empty()) previous = ops;
    if (least > worst_s) worst_s = least, worst = i;
  }
  return worst;
}

void BM_DescribeChangeWorstFrame(benchmark::State& state) {
  const auto& tables = run_tables();
  static const std::size_t worst = worst_frame();
  for (auto _ : state)
    benchmark::DoNotOptimize(xray::DescribeChange(tables[worst - 1], tables[worst]));
  state.counters["frame"] = static_cast<double>(worst + 1);
}
BENCHMARK(BM_DescribeChangeWorstFrame)->Unit(benchmark::kMicrosecond);

void BM_DescribeChangeWholeRun(benchmark::State& state) {
  const auto& tables = run_tables();
  for (auto _ : state) {
    xray::Ops previous;
    for (std::size_t i = 1; i < tables.size(); ++i) {
      xray::Ops ops = xray::DescribeChange(tables[i - 1], tables[i], previous);
      if (!ops.empty()) previous = std::move(ops);
    }
  }
}
BENCHMARK(BM_DescribeChangeWholeRun)->Unit(benchmark::kMillisecond);

}  // namespace
