// The check that an output can be written.
#include "host/output/check_writable.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/output/host_error.h"

namespace host {

void CheckWritable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  if (fs::is_directory(file, ec)) throw HostError{"cannot write " + path + ": it is a directory"};
  if (fs::exists(file, ec)) {
    if (::access(path.c_str(), W_OK) != 0) {
      throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
    }
    return;
  }
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) {
    throw HostError{"cannot write " + path + ": no directory " + dir.string()};
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
  }
}

}  // namespace host
