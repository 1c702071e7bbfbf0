// quentaribol: plays the demo in a window, or headless to PNG frames, frame hashes, a video and a
// contact sheet; finds its data in the current directory, where it was installed or in its build
// tree. The top of the host: it reads the command line, makes the outputs and runs the demo under
// the window or the virtual clock.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/power_on.h"
#include "driver/run_once.h"
#include "gfx/vga.h"
#include "host/app/data_search.h"
#include "host/app/options.h"
#include "host/app/output_names.h"
#include "host/app/output_table.h"
#include "host/clock/last_frame_clock.h"
#include "host/clock/quit.h"
#include "host/clock/virtual_clock.h"
#include "host/error/host_error.h"
#include "host/output/fanout.h"
#include "host/output/frame_range.h"
#include "host/output/output_file.h"
#include "host/output/output_list.h"
#include "host/output/progress_line.h"
#include "host/window/window_loader.h"
#include "player/frame_time.h"
#include "runtime/runtime.h"

namespace {

// The frames of the range that were shown (of the shown frames in all) and their emulated time.
void print_stats(host::FrameRange range, std::uint64_t shown, double wall_s) {
  const std::uint64_t last = std::min(shown, range.last);
  const std::uint64_t frames = last >= range.first ? last - range.first + 1 : 0;
  const std::int64_t emulated_ns =
      frames > 0 ? player::RetraceTimeNs(last) - player::RetraceTimeNs(range.first - 1) : 0;
  const double emulated_s = static_cast<double>(emulated_ns) / 1e9;
  std::fprintf(stderr, "frames %llu, emulated %.3f s, wall %.3f s, speed %.1fx real time\n",
               static_cast<unsigned long long>(frames), emulated_s, wall_s,
               wall_s > 0 ? emulated_s / wall_s : 0.0);
}

// --help or --version; into a closed pipe or a full disk, the text that did not arrive is a
// failure like any other output's.
int print_help_or_version(const host::Options& options) {
  std::fputs((options.help ? host::HelpText() : host::VersionText()).c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "quentaribol: cannot write the %s: %s\n",
                 options.help ? "help" : "version", std::strerror(errno));
    return 1;
  }
  return 0;
}

// What the window is asked to do: its player begins at --start (or the first frame), loops as
// --loop says, and any output takes every frame in order.
host::WindowSettings window_settings(const host::Options& options) {
  return {.start_frame = options.start_frame > 0 ? options.start_frame : 1,
          .paused = options.paused,
          .speed_index = options.speed_index,
          .outputs_attached = host::HasFrameOutputs(options),
          .last_frame = options.last_frame,
          .loop_first = options.loop_first,
          .loop_last = options.loop_last,
          .loop_whole = options.loop && options.loop_last == 0,
          .scale = options.scale,
          .square_pixels = options.square_pixels,
          .full_screen = options.fullscreen,
          .look = options.look,
          .stats = options.stats};
}

host::DataSearch find_data(const host::Options& options) {
  if (options.data_dir.empty()) return host::FindDataDirectory();
  host::DataSearch data;
  data.dir = options.data_dir;
  data.found = true;
  return data;
}

// Every failure of an output is one line, and the status 1 unless the demo ended with a run-time
// error, whose number it keeps.
class Failures {
 public:
  void Report(const std::string& message) {
    if (progress_ != nullptr) progress_->Finish();
    std::fprintf(stderr, "quentaribol: %s\n", message.c_str());
    failed_ = true;
  }
  void Report(const host::HostError& error) {
    // That an output got no frame says nothing new once the run has failed.
    if (!(error.nothing_written && failed_)) Report(error.message);
    failed_ = true;
  }
  // Runs the step under its own guard; false when it failed.
  template <typename Step>
  bool Guard(const Step& step) {
    try {
      step();
      return true;
    } catch (const host::HostError& error) {
      Report(error);
    } catch (const std::exception& error) {
      Report(error.what());
    }
    return false;
  }
  void Fail() { failed_ = true; }
  bool failed() const { return failed_; }
  void set_progress(host::ProgressLine* progress) { progress_ = progress; }

 private:
  bool failed_ = false;
  host::ProgressLine* progress_ = nullptr;
};

// The outputs asked for, each on its own, and the progress line beside them. The files are made
// first, then the recorder with its ffmpeg, and the directory of --png last, so that a refusal
// leaves nothing made; the frames reach them the other way round, so that --png's workers and
// ffmpeg start on a frame first.
struct Outputs {
  Outputs(Failures& failures, bool headless)
      : list([&failures](const host::HostError& error) { failures.Report(error); }, headless) {}
  host::OutputList list;
  std::unique_ptr<host::ProgressLine> progress;
  host::Fanout fanout;  // the list and the progress line
};

void make_outputs(const host::Options& options, host::FrameRange range, bool headless,
                  Outputs& outputs) {
  std::vector<std::unique_ptr<host::Output>> made = host::MakeOutputs(options, range);
  for (auto output = made.rbegin(); output != made.rend(); ++output)
    outputs.list.Add(std::move(*output));
  outputs.fanout.Add(&outputs.list);
  if ((headless || !options.record_file.empty()) && ::isatty(STDERR_FILENO)) {
    outputs.progress = std::make_unique<host::ProgressLine>(range, stderr);
    outputs.fanout.Add(outputs.progress.get());
  }
}

// The demo on the virtual clock, as fast as it goes, ending after the range's last frame.
runtime::ProgramEnd run_headless(host::FrameRange range, vga::Backend& outputs) {
  host::VirtualClock clock;
  host::LastFrameClock until_last(clock, range.last);
  return RunDemoOnce(until_last, outputs);
}

// A run-time error or a quit still leaves every output complete, and so does another output's
// failure, which the others outlived to the end of the range.
void finish_outputs(Outputs& outputs) {
  if (outputs.progress) outputs.progress->Finish();
  outputs.list.Finish();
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
  if (options.help || options.version) return print_help_or_version(options);
  const host::DataSearch data = find_data(options);
  if (!options.data_dir.empty()) {
    if (const std::string problem = host::DataDirectoryProblem(data.dir); !problem.empty()) {
      std::fprintf(stderr, "quentaribol: %s\n", problem.c_str());
      return 1;
    }
  }
  if (const std::string problem = host::OutputNamesProblem(options, data.dir); !problem.empty()) {
    std::fprintf(stderr, "quentaribol: %s\n", problem.c_str());
    return 1;
  }
  runtime::SetDataDirectory(data.dir);
  PowerOn();

  const auto start = std::chrono::steady_clock::now();
  const host::FrameRange range{options.first_frame, options.last_frame};
  const bool headless = host::RunsHeadless(options);
  Failures failures;
  Outputs outputs(failures, headless);
  if (!failures.Guard([&] { make_outputs(options, range, headless, outputs); })) return 1;
  failures.set_progress(outputs.progress.get());

  runtime::ProgramEnd end;
  failures.Guard([&] {
    if (headless) {
      end = run_headless(range, outputs.fanout);
    } else {
      end = host::PlayInWindowModule(window_settings(options), outputs.fanout);
      // 1 is no run-time error's number: the window has said what failed.
      if (end.status == 1) failures.Fail();
    }
  });
  // The demo's own words, once, where the program ends.
  if (!end.report.empty()) {
    std::fputs((end.report + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  const int status = end.status;
  finish_outputs(outputs);
  // The run time's report stands as it is; this line only says where the data was looked for.
  if (status != 0 && !data.found) std::fprintf(stderr, "%s\n", host::NoDataHint(data).c_str());
  if (options.stats) {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    print_stats(range, outputs.fanout.frames(), wall.count());
  }
  return status != 0 ? status : failures.failed() ? 1 : 0;
}
