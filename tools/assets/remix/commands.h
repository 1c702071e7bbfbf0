// The remix commands of quentaribol-assets: export, import and check. Each takes the words after
// its name and returns the exit status; problems go to standard error, one line each.
#pragma once

#include <string>
#include <vector>

namespace remix {

int ExportCommand(const std::vector<std::string>& args);
int ImportCommand(const std::vector<std::string>& args);
int CheckCommand(const std::vector<std::string>& args);

}  // namespace remix
