// Parsing of the command line.
#include "host/app/options.h"

#include <charconv>
#include <cstdlib>

#include "driver/entry.h"
#include "player/keys.h"
#include "player/player.h"

namespace host {
namespace {

bool parse_number(const std::string& text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

bool parse_range(const std::string& text, Options& o) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) return false;
  const std::string first = text.substr(0, dash), last = text.substr(dash + 1);
  if (!parse_number(first, o.first_frame) || o.first_frame == 0) return false;
  if (last.empty()) {
    o.last_frame = UINT64_MAX;
    return true;
  }
  return parse_number(last, o.last_frame) && o.last_frame >= o.first_frame;
}

// 0.25, 1/4, 2 and the like; -1 when the text is not one of the player's speeds.
int parse_speed(const std::string& text) {
  const auto slash = text.find('/');
  double speed = 0;
  if (slash != std::string::npos) {
    std::uint64_t num = 0, den = 0;
    if (!parse_number(text.substr(0, slash), num) || !parse_number(text.substr(slash + 1), den) ||
        den == 0) {
      return -1;
    }
    speed = static_cast<double>(num) / static_cast<double>(den);
  } else {
    char* end = nullptr;
    speed = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return -1;
  }
  return player::SpeedIndex(speed);
}

bool has_output(const Options& o) {
  return !o.png_dir.empty() || !o.hashes_file.empty() || !o.record_file.empty();
}

// What the options mean together; an error when they cannot all hold.
std::string combine(Options& o) {
  const bool headless = o.headless || !o.contact_sheet_file.empty();
  if (headless && (o.paused || o.speed_given)) {
    return "--paused and --speed are for the window; leave out --headless";
  }
  if (o.start_frame == 0) return "";
  if (o.start_frame > kDemoFrames) {
    return "--start takes a frame from 1 to " + std::to_string(kDemoFrames);
  }
  if (headless) {
    if (o.range_given) return "--start and --range both give a headless run's first frame; use one";
    o.first_frame = o.start_frame;
  } else if (o.range_given && o.start_frame > o.last_frame) {
    return "--start is after the last frame of --range, where the run ends";
  } else if (has_output(o)) {
    if (!o.range_given) {
      o.first_frame = o.start_frame;
    } else if (o.start_frame > o.first_frame) {
      return "--start is after the first frame of --range, which the outputs would miss";
    }
  }
  return "";
}

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      // An empty name would leave the option unset: the output asked for would be silently
      // missing.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        result.error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--data") {
      if (!value(o.data_dir)) break;
    } else if (arg == "--png") {
      if (!value(o.png_dir)) break;
    } else if (arg == "--hashes") {
      if (!value(o.hashes_file)) break;
    } else if (arg == "--record") {
      if (!value(o.record_file)) break;
    } else if (arg == "--contact-sheet") {
      if (!value(o.contact_sheet_file)) break;
    } else if (arg == "--range") {
      if (!value(text)) break;
      if (!parse_range(text, o)) {
        result.error = "--range takes FIRST-LAST, frames counted from 1 (for example 1-600)";
        break;
      }
      o.range_given = true;
    } else if (arg == "--start") {
      if (!value(text)) break;
      if (!parse_number(text, o.start_frame) || o.start_frame == 0) {
        result.error = "--start takes a frame from 1 to " + std::to_string(kDemoFrames);
        break;
      }
    } else if (arg == "--paused") {
      o.paused = true;
    } else if (arg == "--speed") {
      if (!value(text)) break;
      o.speed_index = parse_speed(text);
      if (o.speed_index < 0) {
        result.error = "--speed takes 1/4, 1/2, 1, 2 or 4 (or 0.25, 0.5)";
        break;
      }
      o.speed_given = true;
    } else if (arg == "--scale") {
      if (!value(text)) break;
      std::uint64_t n = 0;
      if (!parse_number(text, n) || n < 1 || n > 16) {
        result.error = "--scale takes a whole number from 1 to 16";
        break;
      }
      o.scale = static_cast<int>(n);
    } else if (arg == "--aspect") {
      if (!value(text)) break;
      if (text == "4:3") {
        o.square_pixels = false;
      } else if (text == "1:1") {
        o.square_pixels = true;
      } else {
        result.error = "--aspect takes 4:3 or 1:1";
        break;
      }
    } else {
      result.error = "unknown option " + arg + " (see quentaribol --help)";
      break;
    }
  }
  if (result.error.empty()) result.error = combine(o);
  return result;
}

std::string HelpText() {
  std::string keys = "\nKeys in the window:\n";
  for (const player::KeyBinding& b : player::KeyBindings()) {
    if (b.description[0] == '\0') continue;  // a second key of the line above
    std::string names = b.label;
    for (const player::KeyBinding& other : player::KeyBindings()) {
      if (&other != &b && other.action == b.action && other.description[0] == '\0') {
        names += std::string(", ") + other.label;
      }
    }
    keys += "  " + names + std::string(names.size() < 20 ? 20 - names.size() : 1, ' ') +
            b.description + "\n";
  }
  return R"(Usage: quentaribol [OPTION]...
Plays the QUENTARIBOL palette demo at the VGA's 70.086 Hz, in a window or headless.

  --data DIR          read the twelve data files mirran.000 to mirran.011 from DIR
                      (default: the current directory when it holds them, else the
                      data installed with the program, or the data its build wrote)
  --headless          no window; run on a virtual clock as fast as the machine allows
  --png DIR           write frames as indexed PNGs DIR/frame-000001.png ... (pixels are
                      colour indices, the palette is the colour table; text frames 720x400)
  --hashes FILE       write one line per frame: "N MODE HASH" (XXH3-64 of the shown bytes
                      and the colour table)
  --record FILE       encode every frame into a video through the ffmpeg program, the
                      format by the extension: .mp4 (H.264), .webm (VP9), .mkv (lossless
                      H.264 RGB), .gif; tagged at exactly 125875/1796 frames a second, except
                      a GIF, whose delays are whole hundredths: it is resampled to 50 frames
                      a second (2/100 s each), the fastest rate browsers keep
  --contact-sheet FILE
                      write a PNG of one frame of every scene and transition, labelled
                      (runs headless)
  --range FIRST-LAST  only frames FIRST to LAST for --png, --hashes and --record (LAST may
                      be left out); the demo still runs from its start and ends after LAST
  --start FRAME       the window begins at that frame (the demo runs up to it unseen); with
                      outputs or headless and no --range, the frame the outputs begin with
  --paused            the window begins paused
  --speed X           the window plays at 1/4, 1/2, 1, 2 or 4 times the real speed
  --scale N           window or video size: N times 320x240 (4:3) or 320x200 (1:1); a video
                      is 960x720 unless told, a GIF 640x480, the least at which the text
                      screen reads
  --aspect 4:3|1:1    4:3 as a 1990s monitor showed 320x200 (default), or square pixels
  --fullscreen        start in borderless full screen
  --stats             at the end, print frames (of the range), emulated seconds, wall
                      seconds and speed on standard error
  --help, --version   print this help or the version and exit

In the window a click on the timeline seeks there, a click on an entry of the palette
view marks it (its pixels blink). While an output is attached, seeking and speed changes
are refused. Ctrl+C, SIGTERM or SIGHUP quits too; a video being recorded is finished and plays
(an ffmpeg that has not finished 2 s later is stopped). A recording or a headless run
shows its progress on standard error when that is a terminal.
Files are written whole, under a temporary name renamed at the end; a directory, device,
FIFO or socket under an output's name is refused (--hashes may write to a stream); no two
outputs may share a name, nor an output and a data file.
Exit status: 0 after the demo or a quit; the run-time error number (2, 5, 100, 201, 203)
whenever the demo ends with one; else 1 for a bad option, no display, ffmpeg missing or
failing, or an output that cannot be written.
)" + keys;
}

std::string VersionText() {
  return "quentaribol " QB_VERSION "\n";
}

}  // namespace host
