// Check: every data file of a folder through the demo's own loaders, and what the demo would do
// with it, without playing. Each file is "ok" or the run-time error report the demo would stop
// with; warnings say what loads but will look wrong.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dataset {

struct FileCheck {
  std::string name;
  std::string result;  // "ok" or "Runtime error NNN at PLACE."
  int status = 0;
  std::vector<std::string> warnings;
};

struct SetCheck {
  std::vector<FileCheck> files;  // in the order of their names
  int status = 0;                // 0, or the error the demo meets first in its run
  std::string first_report;      // that error's report
};

SetCheck CheckSet(const std::filesystem::path& dir);
// The lines check prints: one a file, each warning indented beneath it, and a last line.
std::string FormatCheck(const SetCheck& check);

}  // namespace dataset
