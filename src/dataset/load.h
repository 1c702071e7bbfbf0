// One data file read with the demo's own loader, exactly as the demo reads it, with the run-time
// error report it would stop with instead of ending the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dataset/data_set.h"

namespace dataset {

struct RunResult {
  int status = 0;      // 0, or the run-time error number
  std::string report;  // "Runtime error NNN at PLACE." when status is not 0
};
// Runs fn, which may end with a run-time error: its number and report, or 0.
RunResult CatchRunError(const std::function<void()>& fn);

struct Loaded {
  RunResult result;
  std::int64_t file_size = -1;       // -1 when the file is missing
  int width = 0, height = 0;         // pictures, the raw screen and sprites
  std::vector<std::uint8_t> pixels;  // those, or the 13600 glyph bytes of the font
  Palette6 palette{};                // a picture's own palette (6-bit) or a raw palette
};

// Reads the file of that index from dir through the demo's loader (the run-time stand-in's data
// directory is dir for the call and restored after).
Loaded LoadDataFile(const std::filesystem::path& dir, int index);

}  // namespace dataset
