// Parsing of the command line.
#include "host/app/options.h"

#include <charconv>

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

}  // namespace

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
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
  return result;
}

std::string HelpText() {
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
  --scale N           window or video size: N times 320x240 (4:3) or 320x200 (1:1); a video
                      is 960x720 unless told, a GIF 640x480, the least at which the text
                      screen reads
  --aspect 4:3|1:1    4:3 as a 1990s monitor showed 320x200 (default), or square pixels
  --fullscreen        start in borderless full screen
  --stats             at the end, print frames (of the range), emulated seconds, wall
                      seconds and speed on standard error
  --help, --version   print this help or the version and exit

In the window: Esc or closing the window quits, Alt+Enter or F11 toggles full screen,
F12 writes a PNG of the current frame. Ctrl+C or SIGTERM quits too; a video being
recorded is finished and plays. A recording or a headless run shows its progress on
standard error when that is a terminal.
Exit status: 0 after the demo or a quit; the run-time error number (2, 5, 100, 201, 203)
when a data file is missing or bad; 1 for a bad option, no display, ffmpeg missing or
failing, or an output that cannot be written.
)";
}

std::string VersionText() {
  return "quentaribol " QB_VERSION "\n";
}

}  // namespace host
