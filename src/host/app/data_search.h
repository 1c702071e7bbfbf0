// Where the twelve data files are when no --data names them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

struct DataSearch {
  std::filesystem::path dir;                    // where the run reads its data
  bool found = false;                           // dir holds all twelve files
  std::vector<std::filesystem::path> searched;  // every directory looked in, in order
};

// The first directory that holds all twelve files: the current one; the data installed with the
// program (found from the executable's own place, so that a moved prefix still works); and, for
// the program run where the build put it, the data the build wrote. When none holds them, the
// current directory, for the run time's own report of the missing file.
DataSearch FindDataDirectory();

// The one line for standard error after a run that found no data: the directories searched and
// what to do.
std::string NoDataHint(const DataSearch& search);

// What is wrong with the directory --data names before the demo starts: one that does not exist
// or is no directory (a mistyped name, which the run time would report as a missing data file);
// empty when it is one. A directory that lacks a file is the run time's to report.
std::string DataDirectoryProblem(const std::filesystem::path& dir);

}  // namespace host
