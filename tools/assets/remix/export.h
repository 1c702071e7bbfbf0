// Export: every data file of a folder as what a paint program opens, named after the file it
// came from. Pictures and the raw screen as indexed 320 x 200 PNGs, sprites as indexed PNGs
// with index 0 transparent, palettes as .gpl, JASC .pal and a 16 x 16 swatch PNG, the font as a
// glyph sheet. Each picture is in the colours it is shown with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dataset/load.h"
#include "remix/colours.h"

namespace remix {

struct ExportedFile {
  std::string name;  // mirran.000.png, ...
  Bytes bytes;
};
// The files export makes from a set that has been loaded (LoadDataFile for each of the twelve,
// in order), in memory; one line in problems for each data file that did not load.
std::vector<ExportedFile> ExportLoaded(const std::vector<dataset::Loaded>& set,
                                       std::vector<std::string>& problems);

// Writes into out (made when missing) what can be exported; returns one line for each file
// that could not be read or written (empty when all twelve were exported).
std::vector<std::string> ExportSet(const std::filesystem::path& dir,
                                   const std::filesystem::path& out);

// The names export writes for a data file and import reads, the one to edit first.
std::vector<std::string> ExportNames(int index);
// Beside a picture with colours of its own, its palette as a 16 x 16 swatch, entry 16 * row +
// column, to look at while painting (import reads the colours from the picture itself).
inline constexpr const char* kSwatchSuffix = ".colours.png";

}  // namespace remix
