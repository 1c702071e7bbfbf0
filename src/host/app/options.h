// The command line of quentaribol. No option changes what the demo does; they choose where its
// data comes from and where its frames go. The options are one table, which the parser, --help
// and the manual page all read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "player/look.h"
#include "player/player.h"

namespace host {

struct Options {
  std::string data_dir;  // empty: the current directory
  bool headless = false;
  std::string png_dir;                // --png
  std::string hashes_file;            // --hashes ("-" is standard output)
  std::string record_file;            // --record
  std::string contact_sheet_file;     // --contact-sheet
  std::string explain_file;           // --explain ("-" is standard output)
  std::string grouped_file;           // --grouped ("-" is standard output)
  std::string captions_file;          // --captions ("-" is standard output)
  std::string palette_timeline_file;  // --palette-timeline
  std::uint64_t timeline_every = 1;   // --every
  bool every_given = false;
  std::uint64_t first_frame = 1;  // --range
  std::uint64_t last_frame = UINT64_MAX;
  bool range_given = false;
  std::uint64_t start_frame = 0;  // --start; 0 when not given
  bool paused = false;
  int speed_index = player::kNormalSpeed;  // of player::kSpeeds
  bool speed_given = false;
  bool loop = false;  // --loop: the whole run, or loop_first to loop_last when they are not 0
  std::uint64_t loop_first = 0, loop_last = 0;
  int scale = 0;               // 0: the back end's default
  bool square_pixels = false;  // --aspect 1:1
  bool fullscreen = false;
  player::Look look;  // --integer-scale, --look: the window's only
  bool stats = false;
  bool help = false;
  bool version = false;
};

struct OutputRow;

// One option: its name, the placeholder of its value (empty for a switch; in brackets for a value
// that may be left out, taken when the next argument is not an option), what --help says of it
// (lines joined by '\n', each printed in the column after the names), what the manual page adds,
// and how it sets the options (an error line, or empty). An output's option is its row of the
// output table (output_table.h), which sets the name.
struct OptionSpec {
  const char* name;
  const char* alias;  // a second name, or empty
  const char* value;
  std::string help;
  std::string manual;
  std::string (*apply)(Options& options, const std::string& value);
  const OutputRow* output = nullptr;
};

std::span<const OptionSpec> OptionTable();

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();

}  // namespace host
