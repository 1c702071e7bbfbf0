// The search for the data files.
#include "host/app/data_search.h"

#include <cstdio>

namespace host {
namespace {

bool holds_all_data(const std::filesystem::path& dir) {
  std::error_code ec;
  for (int i = 0; i <= 11; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "mirran.%03d", i);
    if (!std::filesystem::is_regular_file(dir / name, ec)) return false;
  }
  return true;
}

}  // namespace

std::filesystem::path FindDataDirectory() {
  if (holds_all_data(".")) return ".";
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const auto installed = (exe.parent_path() / QB_INSTALLED_DATA).lexically_normal();
    if (holds_all_data(installed)) return installed;
  }
  return ".";
}

}  // namespace host
