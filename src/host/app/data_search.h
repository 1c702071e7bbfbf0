// Where the twelve data files are when no --data names them.
#pragma once

#include <filesystem>

namespace host {

// The current directory when it holds the twelve files, else the data installed with the
// program (found from the executable's own place, so that a moved prefix still works), else the
// current directory again, for the run time's own report of the missing file.
std::filesystem::path FindDataDirectory();

}  // namespace host
