// quentaribol: plays the demo in a window, or headless to PNG frames, frame hashes, a video and a
// contact sheet; finds its data in the current directory or where it was installed.
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "gfx/vga.h"
#include "host/app/data_search.h"
#include "host/app/options.h"
#include "host/app/run.h"
#include "host/clock/quit.h"
#include "host/clock/retrace_time.h"
#include "host/clock/virtual_clock.h"
#include "host/output/contact_sheet.h"
#include "host/output/fanout.h"
#include "host/output/frame_range.h"
#include "host/output/hash_output.h"
#include "host/output/host_error.h"
#include "host/output/png_output.h"
#include "host/output/progress_line.h"
#include "host/video/recorder.h"
#include "host/window/window.h"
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
  if (options.first_frame > kDemoFrames) {
    std::fprintf(stderr, "quentaribol: --range starts after the demo's last frame, %llu\n",
                 static_cast<unsigned long long>(kDemoFrames));
    return 1;
  }
  runtime::SetDataDirectory(options.data_dir.empty() ? host::FindDataDirectory()
                                                     : std::filesystem::path(options.data_dir));
  host::InstallQuitSignals();
  PowerOn();

  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  const host::FrameRange range{options.first_frame, options.last_frame};
  const bool headless = options.headless || !options.contact_sheet_file.empty();
  host::Fanout outputs;
  std::unique_ptr<host::PngOutput> png;
  std::unique_ptr<host::HashOutput> hashes;
  std::unique_ptr<host::ContactSheet> sheet;
  std::unique_ptr<host::Recorder> recorder;
  std::unique_ptr<host::ProgressLine> progress;
  try {
    if (!options.png_dir.empty()) {
      png = std::make_unique<host::PngOutput>(options.png_dir, range, host::DefaultPngWorkers());
      outputs.Add(png.get());
    }
    if (!options.hashes_file.empty()) {
      hashes = std::make_unique<host::HashOutput>(options.hashes_file, range);
      outputs.Add(hashes.get());
    }
    if (!options.contact_sheet_file.empty()) {
      sheet = std::make_unique<host::ContactSheet>(options.contact_sheet_file);
      outputs.Add(sheet.get());
    }
    if (!options.record_file.empty()) {
      recorder = std::make_unique<host::Recorder>(options.record_file, range, options.scale,
                                                  options.square_pixels);
      outputs.Add(recorder.get());
    }
    if ((headless || recorder) && ::isatty(STDERR_FILENO)) {
      progress = std::make_unique<host::ProgressLine>(range, stderr);
      outputs.Add(progress.get());
    }
    if (headless) {
      host::VirtualClock clock;
      vga::Attach(&clock, &outputs);
      status = host::RunDemoProgram();
      vga::Attach(nullptr, nullptr);
    } else {
      status = host::RunInWindow(options, outputs);
    }
    if (progress) progress->Finish();
    // A run-time error or a quit still leaves every output complete.
    if (recorder) recorder->Finish();
    if (png) png->Finish();
    if (hashes) hashes->Finish();
    if (sheet) sheet->Finish();
  } catch (const host::HostError& error) {
    if (progress) progress->Finish();
    std::fprintf(stderr, "quentaribol: %s\n", error.message.c_str());
    return 1;
  }
  if (options.stats) {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    print_stats(outputs.frames(), wall.count());
  }
  return status;
}
