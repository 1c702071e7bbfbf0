// quentaribol: plays the demo in a window, or headless to PNG frames and frame hashes.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "host/clocks.h"
#include "host/options.h"
#include "host/outputs.h"
#include "host/run.h"
#include "runtime/runtime.h"

namespace {

void print_stats(std::uint64_t frames, double wall_s) {
  const double emulated_s = static_cast<double>(host::RetraceTimeNs(frames)) / 1e9;
  std::fprintf(stderr, "frames %llu, emulated %.3f s, wall %.3f s, speed %.1fx real time\n",
               static_cast<unsigned long long>(frames), emulated_s, wall_s,
               wall_s > 0 ? emulated_s / wall_s : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  const host::ParseResult parsed =
      host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quentaribol: %s\n", parsed.error.c_str());
    return 1;
  }
  const host::Options& options = parsed.options;
  if (options.help) {
    std::fputs(host::HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(host::VersionText().c_str(), stdout);
    return 0;
  }
  if (!options.data_dir.empty()) runtime::SetDataDirectory(options.data_dir);
  host::InstallQuitSignals();
  vga::Reset();

  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  host::Fanout outputs;
  try {
    const host::FrameRange range{options.first_frame, options.last_frame};
    std::unique_ptr<host::PngOutput> png;
    std::unique_ptr<host::HashOutput> hashes;
    if (!options.png_dir.empty()) {
      png = std::make_unique<host::PngOutput>(options.png_dir, range);
      outputs.Add(png.get());
    }
    if (!options.hashes_file.empty()) {
      hashes = std::make_unique<host::HashOutput>(options.hashes_file, range);
      outputs.Add(hashes.get());
    }
    if (options.headless) {
      host::VirtualClock clock;
      vga::Attach(&clock, &outputs);
      status = host::RunDemoProgram();
      vga::Attach(nullptr, nullptr);
    } else {
      status = host::RunInWindow(options, outputs);
    }
    if (hashes) hashes->Finish();
  } catch (const host::HostError& error) {
    std::fprintf(stderr, "quentaribol: %s\n", error.message.c_str());
    return 1;
  }
  if (options.stats) {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    print_stats(outputs.frames(), wall.count());
  }
  return status;
}
