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

#include "driver/entry.h"
#include "driver/power_on.h"
#include "gfx/vga.h"
#include "host/app/data_search.h"
#include "host/app/options.h"
#include "host/app/output_names.h"
#include "host/app/run.h"
#include "host/clock/last_frame_clock.h"
#include "host/clock/quit.h"
#include "host/clock/virtual_clock.h"
#include "host/error/host_error.h"
#include "host/output/contact_sheet.h"
#include "host/output/explain_output.h"
#include "host/output/fanout.h"
#include "host/output/frame_range.h"
#include "host/output/hash_output.h"
#include "host/output/palette_timeline_output.h"
#include "host/output/png_output.h"
#include "host/output/progress_line.h"
#include "host/video/ffmpeg_command.h"
#include "host/video/recorder.h"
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
          .whole_multiples = options.look.whole_multiples,
          .scanlines = options.look.scanlines,
          .stats = options.stats};
}

host::DataSearch find_data(const host::Options& options) {
  if (options.data_dir.empty()) return host::FindDataDirectory();
  host::DataSearch data;
  data.dir = options.data_dir;
  data.found = true;
  return data;
}

// What is wrong with the outputs' names before any output is made: names that clash, and a
// video's extension that names no format.
std::string output_names_problem(const host::Options& options, const std::filesystem::path& data) {
  if (std::string clash = host::OutputNameClash(options, data); !clash.empty()) return clash;
  if (!options.record_file.empty() && !host::VideoFormatOf(options.record_file)) {
    return "--record needs a file name ending in .mp4, .webm, .mkv or .gif, not " +
           options.record_file;
  }
  return "";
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
  // Runs the step under its own guard, so that a failure of one output still lets the others
  // finish; false when it failed.
  template <typename Step>
  bool Guard(const Step& step) {
    try {
      step();
      return true;
    } catch (const host::HostError& error) {
      // That an output got no frame says nothing new once the run has failed.
      if (!(error.nothing_written && failed_)) Report(error.message);
      failed_ = true;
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

struct Outputs {
  host::Fanout fanout;
  std::unique_ptr<host::PngOutput> png;
  std::unique_ptr<host::HashOutput> hashes;
  std::unique_ptr<host::ContactSheet> sheet;
  std::unique_ptr<host::ExplainOutput> explain;
  std::unique_ptr<host::PaletteTimelineOutput> timeline;
  std::unique_ptr<host::Recorder> recorder;
  std::unique_ptr<host::ProgressLine> progress;
};

// Makes the outputs asked for and plugs them into the fan-out. The files come first, then the
// recorder with its ffmpeg, and the directory of --png last, so that a refusal leaves nothing
// made: what came before is undone as the outputs go.
void make_outputs(const host::Options& options, host::FrameRange range, bool headless,
                  Outputs& outputs) {
  if (!options.hashes_file.empty()) {
    outputs.hashes = std::make_unique<host::HashOutput>(options.hashes_file, range);
  }
  if (!options.contact_sheet_file.empty()) {
    outputs.sheet = std::make_unique<host::ContactSheet>(options.contact_sheet_file, range.last);
  }
  if (!options.explain_file.empty()) {
    outputs.explain = std::make_unique<host::ExplainOutput>(options.explain_file, range);
  }
  if (!options.palette_timeline_file.empty()) {
    outputs.timeline = std::make_unique<host::PaletteTimelineOutput>(options.palette_timeline_file,
                                                                     range, options.timeline_every);
  }
  if (!options.record_file.empty()) {
    outputs.recorder = std::make_unique<host::Recorder>(options.record_file, range, options.scale,
                                                        options.square_pixels);
  }
  if (!options.png_dir.empty()) {
    outputs.png =
        std::make_unique<host::PngOutput>(options.png_dir, range, host::DefaultPngWorkers());
  }
  // The order the frames reach them in, as before: the PNGs' workers start on a frame first.
  if (outputs.png) outputs.fanout.Add(outputs.png.get());
  if (outputs.hashes) outputs.fanout.Add(outputs.hashes.get());
  if (outputs.sheet) outputs.fanout.Add(outputs.sheet.get());
  if (outputs.explain) outputs.fanout.Add(outputs.explain.get());
  if (outputs.timeline) outputs.fanout.Add(outputs.timeline.get());
  if (outputs.recorder) outputs.fanout.Add(outputs.recorder.get());
  if ((headless || outputs.recorder) && ::isatty(STDERR_FILENO)) {
    outputs.progress = std::make_unique<host::ProgressLine>(range, stderr);
    outputs.fanout.Add(outputs.progress.get());
  }
}

// The demo on the virtual clock, as fast as it goes, ending after the range's last frame.
int run_headless(host::FrameRange range, vga::Backend& outputs) {
  host::VirtualClock clock;
  host::LastFrameClock until_last(clock, range.last);
  vga::Attach(&until_last, &outputs);
  try {
    const int status = host::RunDemoProgram();
    vga::Attach(nullptr, nullptr);
    return status;
  } catch (...) {
    vga::Attach(nullptr, nullptr);
    throw;
  }
}

// A run-time error, a quit or another output's failure still leaves every output complete.
void finish_outputs(Outputs& outputs, Failures& failures) {
  if (outputs.progress) outputs.progress->Finish();
  if (outputs.recorder) failures.Guard([&] { outputs.recorder->Finish(); });
  if (outputs.png) failures.Guard([&] { outputs.png->Finish(); });
  if (outputs.hashes) failures.Guard([&] { outputs.hashes->Finish(); });
  if (outputs.sheet) failures.Guard([&] { outputs.sheet->Finish(); });
  if (outputs.explain) failures.Guard([&] { outputs.explain->Finish(); });
  if (outputs.timeline) failures.Guard([&] { outputs.timeline->Finish(); });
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
  if (const std::string problem = output_names_problem(options, data.dir); !problem.empty()) {
    std::fprintf(stderr, "quentaribol: %s\n", problem.c_str());
    return 1;
  }
  runtime::SetDataDirectory(data.dir);
  PowerOn();

  const auto start = std::chrono::steady_clock::now();
  const host::FrameRange range{options.first_frame, options.last_frame};
  const bool headless = options.headless || !options.contact_sheet_file.empty();
  Outputs outputs;
  Failures failures;
  if (!failures.Guard([&] { make_outputs(options, range, headless, outputs); })) return 1;
  failures.set_progress(outputs.progress.get());

  int status = 0;
  failures.Guard([&] {
    if (headless) {
      status = run_headless(range, outputs.fanout);
    } else {
      status = host::PlayInWindowModule(window_settings(options), outputs.fanout);
      // 1 is no run-time error's number: the window has said what failed.
      if (status == 1) failures.Fail();
    }
  });
  finish_outputs(outputs, failures);
  // The run time's report stands as it is; this line only says where the data was looked for.
  if (status != 0 && !data.found) std::fprintf(stderr, "%s\n", host::NoDataHint(data).c_str());
  if (options.stats) {
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    print_stats(range, outputs.fanout.frames(), wall.count());
  }
  return status != 0 ? status : failures.failed() ? 1 : 0;
}
