// quentaribol: plays the demo in a window, or headless to PNG frames, frame hashes, a video and a
// contact sheet; finds its data in the current directory, where it was installed or in its build
// tree.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/entry.h"
#include "driver/power_on.h"
#include "gfx/vga.h"
#include "host/app/data_search.h"
#include "host/app/options.h"
#include "host/app/output_names.h"
#include "host/app/run.h"
#include "host/clock/last_frame_clock.h"
#include "host/clock/quit.h"
#include "host/clock/retrace_time.h"
#include "host/clock/virtual_clock.h"
#include "host/output/contact_sheet.h"
#include "host/output/fanout.h"
#include "host/output/frame_range.h"
#include "host/output/hash_output.h"
#include "host/output/host_error.h"
#include "host/output/output_file.h"
#include "host/output/png_output.h"
#include "host/output/progress_line.h"
#include "host/video/recorder.h"
#include "host/window/window_loader.h"
#include "runtime/runtime.h"

namespace {

// The frames of the range that were shown (of the shown frames in all) and their emulated time.
void print_stats(host::FrameRange range, std::uint64_t shown, double wall_s) {
  const std::uint64_t last = std::min(shown, range.last);
  const std::uint64_t frames = last >= range.first ? last - range.first + 1 : 0;
  const std::int64_t emulated_ns =
      frames > 0 ? host::RetraceTimeNs(last) - host::RetraceTimeNs(range.first - 1) : 0;
  const double emulated_s = static_cast<double>(emulated_ns) / 1e9;
  std::fprintf(stderr, "frames %llu, emulated %.3f s, wall %.3f s, speed %.1fx real time\n",
               static_cast<unsigned long long>(frames), emulated_s, wall_s,
               wall_s > 0 ? emulated_s / wall_s : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that no signal finds the defaults.
  host::InstallSignals();
  // Then before any file is opened, so that none of them can become standard output or error.
  host::ReserveStandardStreams();
  const host::ParseResult parsed =
      host::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "quentaribol: %s\n", parsed.error.c_str());
    return 1;
  }
  const host::Options& options = parsed.options;
  if (options.help || options.version) {
    // Into a closed pipe or a full disk, the help that did not arrive is a failure like any
    // other output's.
    std::fputs((options.help ? host::HelpText() : host::VersionText()).c_str(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, "quentaribol: cannot write the %s: %s\n",
                   options.help ? "help" : "version", std::strerror(errno));
      return 1;
    }
    return 0;
  }
  if (options.first_frame > kDemoFrames) {
    std::fprintf(stderr, "quentaribol: --range starts after the demo's last frame, %llu\n",
                 static_cast<unsigned long long>(kDemoFrames));
    return 1;
  }
  host::DataSearch data;
  if (options.data_dir.empty()) {
    data = host::FindDataDirectory();
  } else {
    data.dir = options.data_dir;
    data.found = true;
  }
  if (const std::string clash = host::OutputNameClash(options, data.dir); !clash.empty()) {
    std::fprintf(stderr, "quentaribol: %s\n", clash.c_str());
    return 1;
  }
  runtime::SetDataDirectory(data.dir);
  PowerOn();

  const auto start = std::chrono::steady_clock::now();
  const host::FrameRange range{options.first_frame, options.last_frame};
  const bool headless = options.headless || !options.contact_sheet_file.empty();
  host::Fanout outputs;
  std::unique_ptr<host::PngOutput> png;
  std::unique_ptr<host::HashOutput> hashes;
  std::unique_ptr<host::ContactSheet> sheet;
  std::unique_ptr<host::Recorder> recorder;
  std::unique_ptr<host::ProgressLine> progress;
  // Every failure of an output is one line, and the status 1 unless the demo ended with a
  // run-time error, whose number it keeps.
  bool failed = false;
  const auto report = [&](const std::string& message) {
    if (progress) progress->Finish();
    std::fprintf(stderr, "quentaribol: %s\n", message.c_str());
    failed = true;
  };
  // Each step under its own guard: a failure of one output still lets the others finish.
  const auto guarded = [&](const auto& step) {
    try {
      step();
      return true;
    } catch (const host::HostError& error) {
      // That an output got no frame says nothing new once the run has failed.
      if (!(error.nothing_written && failed)) report(error.message);
      failed = true;
    } catch (const std::exception& error) {
      report(error.what());
    }
    return false;
  };

  const bool started = guarded([&] {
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
  });
  if (!started) return 1;

  int status = 0;
  guarded([&] {
    if (headless) {
      host::VirtualClock clock;
      host::LastFrameClock until_last(clock, range.last);
      vga::Attach(&until_last, &outputs);
      try {
        status = host::RunDemoProgram();
      } catch (...) {
        vga::Attach(nullptr, nullptr);
        throw;
      }
      vga::Attach(nullptr, nullptr);
    } else {
      status = host::PlayInWindowModule(
          {.start_frame = options.start_frame > 0 ? options.start_frame : 1,
           .paused = options.paused,
           .speed_index = options.speed_index,
           .outputs_attached = !options.png_dir.empty() || !options.hashes_file.empty() ||
                               !options.record_file.empty(),
           .last_frame = options.last_frame,
           .scale = options.scale,
           .square_pixels = options.square_pixels,
           .full_screen = options.fullscreen,
           .stats = options.stats},
          outputs);
      // 1 is no run-time error's number: the window has said what failed.
      if (status == 1) failed = true;
    }
  });
  if (progress) progress->Finish();
  // A run-time error, a quit or another output's failure still leaves every output complete.
  if (recorder) guarded([&] { recorder->Finish(); });
  if (png) guarded([&] { png->Finish(); });
  if (hashes) guarded([&] { hashes->Finish(); });
  if (sheet) guarded([&] { sheet->Finish(); });
  // The run time's report stands as it is; this line only says where the data was looked for.
  if (status != 0 && !data.found) std::fprintf(stderr, "%s\n", host::NoDataHint(data).c_str());
  if (options.stats) {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    print_stats(range, outputs.frames(), wall.count());
  }
  return status != 0 ? status : failed ? 1 : 0;
}
