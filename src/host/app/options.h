// The command line of quentaribol. No option changes what the demo does; they choose where its
// data comes from and where its frames go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct Options {
  std::string data_dir;  // empty: the current directory
  bool headless = false;
  std::string png_dir;             // --png
  std::string hashes_file;         // --hashes
  std::string record_file;         // --record
  std::string contact_sheet_file;  // --contact-sheet
  std::uint64_t first_frame = 1;   // --range
  std::uint64_t last_frame = UINT64_MAX;
  bool range_given = false;
  std::uint64_t start_frame = 0;  // --start; 0 when not given
  bool paused = false;
  int speed_index = 2;  // of player::kSpeeds: 1x
  bool speed_given = false;
  int scale = 0;               // 0: the back end's default
  bool square_pixels = false;  // --aspect 1:1
  bool fullscreen = false;
  bool stats = false;
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();

}  // namespace host
