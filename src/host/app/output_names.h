// Outputs that would write the same file, or over the data the run reads.
#pragma once

#include <filesystem>
#include <string>

#include "host/app/options.h"

namespace host {

// An error line when two outputs name one file (each would be renamed over the other's at the
// end, and one would be lost without a word) or a file and --png's directory, when a name is one of
// --png's frames, or when an output names one of the twelve data files in data_dir (or the file a
// data file's link points to); empty when every output has a name of its own. Names are compared as
// the place a file is renamed to: the directory with its links followed, and the last component as
// given. Two names of one stream (- and /dev/fd/1, both standard output) clash too.
std::string OutputNameClash(const Options& options, const std::filesystem::path& data_dir);

// What is wrong with the outputs' names before any output is made: a clash, or a name an output
// can't take (a video's extension that names no format); empty when nothing is.
std::string OutputNamesProblem(const Options& options, const std::filesystem::path& data_dir);

}  // namespace host
