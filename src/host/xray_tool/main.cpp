// quentaribol-xray: the X-ray of any indexed animation. Reads the frames of FILE (a GIF through
// giflib, anything else, a folder of numbered PNGs among them, through ffmpeg as pal8) into the
// analyser, and writes what the demo's X-ray writes:
//   quentaribol-xray FILE|DIR [--rate FPS] [--explain OUT|-] [--grouped OUT|-]
//                         [--captions OUT.vtt] [--cycles OUT.json] [--ilbm OUT.iff]
//                         [--palette-timeline OUT.png [--every N]]
// Outputs are written whole under their names at the end (a stream as the lines come); a file
// that can't be read, or is not indexed, leaves none. A file damaged partway keeps the frames
// read before the damage, and the line that says so ends with status 1.
#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/clock/quit.h"
#include "host/error/host_error.h"
#include "host/output/output_file.h"
#include "host/png/rgb_png.h"
#include "host/xray_tool/frame_source.h"
#include "host/xray_tool/ilbm.h"
#include "host/xray_tool/timeline.h"
#include "xray/captions.h"
#include "xray/cycles.h"
#include "xray/found_chapters.h"
#include "xray/grouping.h"
#include "xray/indexed_analyser.h"
#include "xray/json_lines.h"

namespace {

constexpr const char* kUsage =
    "usage: quentaribol-xray FILE|DIR [--rate FPS] [--explain OUT|-] [--grouped OUT|-]\n"
    "                        [--captions OUT.vtt] [--cycles OUT.json] [--ilbm OUT.iff]\n"
    "                        [--palette-timeline OUT.png [--every N]]\n";

constexpr const char* kHelp =
    "The X-ray of an indexed animation: each frame's colour-table change as rotate, step and\n"
    "set operations on ranges of entries, and the pixels that changed.\n"
    "\n"
    "FILE is a GIF (each frame with its own delay and table) or anything ffmpeg decodes to\n"
    "indexed colours: ZMBV AVI, FLI/FLC, IFF ILBM/ANIM, indexed PNG. A folder DIR of numbered\n"
    "indexed PNGs (quentaribol --png DIR's frames, from any first number), or a pattern such as\n"
    "DIR/frame-%06d.png, is read as a sequence, at 25 frames a second unless --rate says.\n"
    "\n"
    "  --rate FPS                a PNG sequence's frames a second, a number or a fraction\n"
    "                            (the demo's frames: --rate 125875/1796, its 70.086 Hz)\n"
    "  --explain OUT|-           a line of JSON a frame (the default, to standard output)\n"
    "  --grouped OUT|-           the changes grouped over each chapter found, a line of JSON a\n"
    "                            line said, with times in seconds\n"
    "  --captions OUT.vtt        those lines as WebVTT captions timed to the frames\n"
    "  --cycles OUT.json         the ranges that rotate: which way, steps a second, when\n"
    "  --ilbm OUT.iff            the first frame as an IFF ILBM with its cycles as CRNG chunks,\n"
    "                            for a file whose changes are constant-rate rotations only\n"
    "  --palette-timeline OUT.png\n"
    "                            the tables over the file, a column a frame\n"
    "  --every N                 a column every N frames\n"
    "  --                        what follows is FILE, though it begin with -\n"
    "  --help, --version\n"
    "\n"
    "See quentaribol-xray(6) and the README's \"The X-ray for other animations\".\n";

struct Options {
  std::string input, rate, explain, grouped, captions, cycles, ilbm, timeline;
  std::uint64_t every = 1;
};

// The options that name an output, in the order --help lists them.
constexpr std::pair<std::string_view, std::string Options::*> kOutputOptions[] = {
    {"--explain", &Options::explain},   {"--grouped", &Options::grouped},
    {"--captions", &Options::captions}, {"--cycles", &Options::cycles},
    {"--ilbm", &Options::ilbm},         {"--palette-timeline", &Options::timeline}};

std::string Options::*output_option(std::string_view arg) {
  for (const auto& [name, field] : kOutputOptions)
    if (arg == name) return field;
  return nullptr;
}

// A number of frames a second above 0: "25", "70.086" or "125875/1796".
bool is_rate(const std::string& text) {
  const std::size_t slash = text.find('/');
  const auto positive = [](std::string_view part, bool whole) {
    double value = 0;
    const auto [end, ec] =
        std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::fixed);
    return ec == std::errc{} && end == part.data() + part.size() && value > 0 && value < 1e9 &&
           (!whole || part.find('.') == std::string_view::npos);
  };
  const std::string_view all(text);
  return slash == std::string::npos
             ? positive(all, false)
             : positive(all.substr(0, slash), true) && positive(all.substr(slash + 1), true);
}

// Returns the options, or an exit status after printing why.
std::optional<Options> parse(int argc, char** argv, int& status) {
  Options options;
  bool files_only = false;  // after "--", an argument is FILE, "-x" too
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (files_only || arg.size() < 2 || arg[0] != '-') {
      if (!options.input.empty()) {
        std::fprintf(stderr, "quentaribol-xray: one FILE only, not also %s\n%s", arg.c_str(),
                     kUsage);
        return status = 2, std::nullopt;
      }
      options.input = arg;
    } else if (arg == "--") {
      files_only = true;
    } else if (arg == "--help") {
      std::fputs(kUsage, stdout), std::fputs(kHelp, stdout);
      return status = 0, std::nullopt;
    } else if (arg == "--version") {
      std::puts("quentaribol-xray " QB_VERSION);
      return status = 0, std::nullopt;
    } else if ((output_option(arg) || arg == "--rate" || arg == "--every") && !has_value) {
      std::fprintf(stderr, "quentaribol-xray: %s needs a value\n%s", arg.c_str(), kUsage);
      return status = 2, std::nullopt;
    } else if (arg == "--rate") {
      options.rate = argv[++i];
      if (!is_rate(options.rate)) {
        std::fprintf(stderr,
                     "quentaribol-xray: --rate needs frames a second above 0, as 25, 70.086 or "
                     "125875/1796, not %s\n",
                     options.rate.c_str());
        return status = 2, std::nullopt;
      }
    } else if (std::string Options::*field = output_option(arg)) {
      options.*field = argv[++i];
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
    } else {
      std::fprintf(stderr, "quentaribol-xray: unknown option %s\n%s", arg.c_str(), kUsage);
      return status = 2, std::nullopt;
    }
  }
  if (options.input.empty()) {
    std::fputs(kUsage, stderr);
    return status = 2, std::nullopt;
  }
  const auto named = [&](const auto& option) { return !(options.*option.second).empty(); };
  if (std::none_of(std::begin(kOutputOptions), std::end(kOutputOptions), named))
    options.explain = "-";
  int streams = 0;
  for (auto a = std::begin(kOutputOptions); a != std::end(kOutputOptions); ++a) {
    const std::string& name = options.*a->second;
    streams += name == "-";
    for (auto b = a + 1; b != std::end(kOutputOptions); ++b) {
      if (!name.empty() && name == options.*b->second && name != "-") {
        std::fprintf(stderr, "quentaribol-xray: two outputs named %s\n", name.c_str());
        return status = 2, std::nullopt;
      }
    }
  }
  if (streams > 1) {
    std::fputs("quentaribol-xray: only one output may be standard output (-)\n", stderr);
    return status = 2, std::nullopt;
  }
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

// The frames' changes, kept for grouping at the end: chapters are found from all of them. The
// tables are made again from the changes, the first read against black; where the tables turn
// from 6 bits to 8, the table so far is widened as the analyser widens it.
struct Kept {
  xray::OpsList ops;
  std::uint64_t eight_bits_from = 0;  // the first frame read in 8 bits after 6 (0: none)
  xray::FrameClock clock;
};

std::vector<xray::ChapterLines> group(const Kept& kept) {
  xray::Grouper grouper(xray::FoundChapters(kept.ops));
  xray::Table table{};
  for (std::size_t i = 0; i < kept.ops.size(); ++i) {
    xray::FrameChange change;
    change.frame = i + 1;
    if (change.frame == kept.eight_bits_from) {
      for (std::uint8_t& c : table)
        c = static_cast<std::uint8_t>((c << 2) | (c >> 4));
    }
    // The first frame's table is read against black: no change the file makes.
    if (i > 0) change.ops = kept.ops[i];
    grouper.Add(change, table);
    xray::Apply(kept.ops[i], table);
  }
  return grouper.Finish();
}

std::string grouped_text(const std::vector<xray::ChapterLines>& chapters, const Kept& kept) {
  std::string text;
  for (std::size_t c = 0; c < chapters.size(); ++c) {
    const std::string name = "chapter " + std::to_string(c + 1);
    for (const xray::GroupedLine& line : chapters[c].lines) {
      xray::GroupedLine timed = line;
      if (kept.clock.Varies()) timed.text = xray::TimedText(line, kept.clock);
      const xray::LineTimes times = xray::TimesOf(line, kept.clock);
      xray::AppendGroupedJsonLine(timed, name, text, &times);
    }
  }
  return text;
}

int run(const Options& options) {
  host::OutputFile explain, grouped, captions, cycles_file, ilbm_file, timeline_file;
  if (!options.explain.empty()) open(explain, options.explain, true);
  // Written whole at the end; standard output as it comes.
  if (!options.grouped.empty()) open(grouped, options.grouped, options.grouped == "-");
  if (!options.captions.empty()) open(captions, options.captions, options.captions == "-");
  if (!options.cycles.empty()) open(cycles_file, options.cycles, options.cycles == "-");
  if (!options.ilbm.empty()) open(ilbm_file, options.ilbm, options.ilbm == "-");
  if (!options.timeline.empty()) open(timeline_file, options.timeline, false);
  const std::unique_ptr<host::FrameSource> source = host::OpenFrames(options.input, options.rate);

  xray::IndexedAnalyser analyser;
  host::XrayTimeline timeline(options.every);
  xray::IndexedFrame frame;
  std::string line, failure;
  std::uint64_t frames = 0, unlike_frames = 0;
  Kept kept;
  const bool keep =
      grouped.is_open() || captions.is_open() || cycles_file.is_open() || ilbm_file.is_open();
  xray::IndexedFrame first_frame;
  try {
    while (source->Next(frame)) {
      const int bits = analyser.change().bits;
      const xray::IndexedChange& change = analyser.Next(frame);
      if (keep) {
        if (change.bits != bits) kept.eight_bits_from = change.frame;
        kept.ops.push_back(change.ops);
        if (change.frame == 1) first_frame = frame;
        kept.clock.starts.push_back(frame.time_s);
      }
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
  if (keep) {
    const double last = kept.clock.starts.back();
    const double n = static_cast<double>(kept.clock.starts.size());
    // The last frame lasts its own duration, or the mean of those before.
    kept.clock.starts.push_back(last + (frame.duration_s > 0 ? frame.duration_s
                                        : n > 1              ? last / (n - 1)
                                                             : 0));
  }
  if (grouped.is_open() || captions.is_open()) {
    // Grouped once for both.
    const std::vector<xray::ChapterLines> chapters = group(kept);
    if (grouped.is_open()) write(grouped, grouped_text(chapters, kept));
    if (captions.is_open()) write(captions, xray::WebVtt(chapters, 1, &kept.clock));
  }
  if (cycles_file.is_open() || ilbm_file.is_open()) {
    const xray::Cycles cycles = xray::FindCycles(kept.ops, kept.clock);
    if (cycles_file.is_open()) write(cycles_file, xray::CyclesJson(cycles));
    if (ilbm_file.is_open()) {
      if (!cycles.rotations_only) {
        throw host::HostError{"no ILBM: " + options.input +
                              " changes other than by constant-rate rotations, one way a range "
                              "(--cycles says what it found)"};
      }
      for (const xray::Cycle& c : cycles.cycles) {
        if (!host::CrngHolds(c)) {
          throw host::HostError{"no ILBM: entries " + std::to_string(c.first) + "-" +
                                std::to_string(c.last) + " turn faster than a CRNG holds (" +
                                host::CrngLimitText() + " steps a second at most)"};
        }
      }
      const std::vector<std::uint8_t> iff = host::EncodeIlbm(first_frame, cycles.cycles);
      write(ilbm_file, std::string(iff.begin(), iff.end()));
    }
  }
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
  if (grouped.is_open() && !grouped.Commit(error)) throw host::HostError{error};
  if (captions.is_open() && !captions.Commit(error)) throw host::HostError{error};
  if (cycles_file.is_open() && !cycles_file.Commit(error)) throw host::HostError{error};
  if (ilbm_file.is_open() && !ilbm_file.Commit(error)) throw host::HostError{error};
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
  // A batch job, and ffmpeg with it (a child keeps the policy): each of the two runs on while the
  // pipe between them has room or frames, rather than the one woken taking the processor at every
  // write, which on one processor costs more than the reading.
  const sched_param batch{};
  ::sched_setscheduler(0, SCHED_BATCH, &batch);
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
