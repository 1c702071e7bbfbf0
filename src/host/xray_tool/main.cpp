// quentaribol-xray: the X-ray of any indexed animation. Reads the frames of FILE (a GIF through
// giflib, anything else through ffmpeg as pal8) into the analyser, and writes what the demo's
// X-ray writes:
//   quentaribol-xray FILE [--explain OUT|-] [--palette-timeline OUT.png [--every N]]
// Outputs are written whole under their names at the end (a stream as the lines come); a file
// that can't be read, or is not indexed, leaves none. A file damaged partway keeps the frames
// read before the damage, and the line that says so ends with status 1.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/clock/quit.h"
#include "host/error/host_error.h"
#include "host/output/output_file.h"
#include "host/png/rgb_png.h"
#include "host/xray_tool/frame_source.h"
#include "host/xray_tool/timeline.h"
#include "xray/indexed_analyser.h"
#include "xray/json_lines.h"

namespace {

constexpr const char* kUsage =
    "usage: quentaribol-xray FILE [--explain OUT|-] [--palette-timeline OUT.png [--every N]]\n";

constexpr const char* kHelp =
    "The X-ray of an indexed animation: each frame's colour-table change as rotate, step and\n"
    "set operations on ranges of entries, and the pixels that changed.\n"
    "\n"
    "FILE is a GIF (each frame with its own delay and table) or anything ffmpeg decodes to\n"
    "indexed colours: ZMBV AVI, FLI/FLC, IFF ILBM/ANIM, indexed PNG.\n"
    "\n"
    "  --explain OUT|-           a line of JSON a frame (the default, to standard output)\n"
    "  --palette-timeline OUT.png\n"
    "                            the tables over the file, a column a frame\n"
    "  --every N                 a column every N frames\n"
    "  --help, --version\n"
    "\n"
    "See quentaribol-xray(6) and the README's \"The X-ray for other animations\".\n";

struct Options {
  std::string input, explain, timeline;
  std::uint64_t every = 1;
};

// Returns the options, or an exit status after printing why.
std::optional<Options> parse(int argc, char** argv, int& status) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--help") {
      std::fputs(kUsage, stdout), std::fputs(kHelp, stdout);
      return status = 0, std::nullopt;
    }
    if (arg == "--version") {
      std::puts("quentaribol-xray " QB_VERSION);
      return status = 0, std::nullopt;
    }
    if ((arg == "--explain" || arg == "--palette-timeline" || arg == "--every") && !has_value) {
      std::fprintf(stderr, "quentaribol-xray: %s needs a value\n%s", arg.c_str(), kUsage);
      return status = 2, std::nullopt;
    }
    if (arg == "--explain") {
      options.explain = argv[++i];
    } else if (arg == "--palette-timeline") {
      options.timeline = argv[++i];
    } else if (arg == "--every") {
      const std::string value = argv[++i];
      const auto [end, ec] =
          std::from_chars(value.data(), value.data() + value.size(), options.every);
      if (ec != std::errc{} || end != value.data() + value.size() || options.every == 0) {
        std::fprintf(stderr,
                     "quentaribol-xray: --every needs a whole number of frames from 1, "
                     "not %s\n",
                     value.c_str());
        return status = 2, std::nullopt;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "quentaribol-xray: unknown option %s\n%s", arg.c_str(), kUsage);
      return status = 2, std::nullopt;
    } else if (options.input.empty()) {
      options.input = arg;
    } else {
      std::fprintf(stderr, "quentaribol-xray: one FILE only, not also %s\n%s", arg.c_str(), kUsage);
      return status = 2, std::nullopt;
    }
  }
  if (options.input.empty()) {
    std::fputs(kUsage, stderr);
    return status = 2, std::nullopt;
  }
  if (options.explain.empty() && options.timeline.empty()) options.explain = "-";
  return options;
}

void open(host::OutputFile& file, const std::string& name, bool streams) {
  std::string error;
  if (!file.Open(name == "-" && streams ? "/dev/stdout" : name, streams, error)) {
    throw host::HostError{error};
  }
}

void write(host::OutputFile& file, const std::string& text) {
  std::string error;
  if (!file.Write(text.data(), text.size(), error)) {
    throw host::HostError{error, false, file.reader_gone()};
  }
}

int run(const Options& options) {
  host::OutputFile explain, timeline_file;
  if (!options.explain.empty()) open(explain, options.explain, true);
  if (!options.timeline.empty()) open(timeline_file, options.timeline, false);
  const std::unique_ptr<host::FrameSource> source = host::OpenFrames(options.input);

  xray::IndexedAnalyser analyser;
  host::XrayTimeline timeline(options.every);
  xray::IndexedFrame frame;
  std::string line, failure;
  std::uint64_t frames = 0, unlike_frames = 0;
  try {
    while (source->Next(frame)) {
      const xray::IndexedChange& change = analyser.Next(frame);
      ++frames;
      if (change.unlike_viewer > 0) ++unlike_frames;
      if (explain.is_open()) {
        line.clear();
        xray::AppendIndexedJsonLine(change, line);
        write(explain, line);
      }
      if (timeline_file.is_open()) timeline.Add(frames, frame);
    }
  } catch (const host::ReadFailed& failed) {
    if (frames == 0) throw host::HostError{failed.message};
    failure = failed.message;
  }
  if (frames == 0) throw host::HostError{options.input + " holds no frame"};
  if (timeline_file.is_open()) {
    const std::vector<std::uint8_t> rgb = timeline.Draw();
    const std::vector<std::uint8_t> png =
        host::EncodeRgbPng(timeline.width(), host::kXrayTimelineHeight, rgb.data(),
                           3 * static_cast<std::size_t>(timeline.width()), 1);
    if (png.empty()) throw host::HostError{"cannot write " + options.timeline + ": too wide"};
    write(timeline_file, std::string(png.begin(), png.end()));
  }
  std::string error;
  if (explain.is_open() && !explain.Commit(error)) throw host::HostError{error};
  if (timeline_file.is_open() && !timeline_file.Commit(error)) throw host::HostError{error};
  if (unlike_frames > 0) {
    std::fprintf(stderr,
                 "quentaribol-xray: in %llu frames of %s some pixels show other colours than a "
                 "viewer shows (kept pixels under a new table): \"unlike_viewer\" counts them\n",
                 static_cast<unsigned long long>(unlike_frames), options.input.c_str());
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "quentaribol-xray: %s; the outputs hold the frames read\n",
                 failure.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  host::InstallSignals();
  int status = 0;
  const std::optional<Options> options = parse(argc, argv, status);
  if (!options) return status;
  try {
    return run(*options);
  } catch (const host::HostError& error) {
    if (error.reader_gone) return 0;
    std::fprintf(stderr, "quentaribol-xray: %s\n", error.message.c_str());
    return 1;
  }
}
