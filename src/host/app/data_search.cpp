// The search for the data files.
#include "host/app/data_search.h"

#include "dataset/data_set.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Missing and unreadable entries count as absent here, because the error_code overload returns
// false where the other would throw. Links to regular files pass, since the check follows them.
bool holds_all_data(const fs::path& dir) {
  std::error_code ec;
  for (int i = 0; i < dataset::kFileCount; ++i) {
    if (!fs::is_regular_file(dir / dataset::DataName(i), ec)) return false;
  }
  return true;
}

}  // namespace

DataSearch FindDataDirectory() {
  DataSearch search;
  std::error_code ec;
  std::vector<fs::path> candidates = {fs::current_path(ec)};
  // The current directory can fail to resolve, for instance once it has been removed; "." then
  // keeps the first candidate usable.
  if (ec) candidates[0] = ".";
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path bin = exe.parent_path();
    // When QB_INSTALLED_DATA is relative it is taken from the executable's directory; the normal
    // form folds any ".." so that the hint prints a short path.
    candidates.push_back((bin / QB_INSTALLED_DATA).lexically_normal());
    // Only the program in its own build tree looks in the build's data; a copy installed
    // anywhere else never does.
    if (fs::equivalent(bin, QB_BUILD_PROGRAM_DIR, ec)) candidates.emplace_back(QB_BUILD_DATA);
  }
  for (const fs::path& dir : candidates) {
    // Recorded before the test, so the list also names the directory that matched.
    search.searched.push_back(dir);
    if (holds_all_data(dir)) {
      search.dir = dir;
      search.found = true;
      return search;
    }
  }
  // found stays false here, which is what makes main add the hint after a failed run.
  search.dir = ".";
  return search;
}

std::string NoDataHint(const DataSearch& search) {
  std::string dirs;
  for (std::size_t i = 0; i < search.searched.size(); ++i) {
    // Three directories read "a, b or c", two read "a or b".
    if (i > 0) dirs += i + 1 == search.searched.size() ? " or " : ", ";
    dirs += search.searched[i].string();
  }
  return "quentaribol: the data files " + dataset::DataName(0) + " to " +
         dataset::DataName(dataset::kFileCount - 1) + " are not all in " + dirs +
         "; name their directory with --data DIR";
}

std::string DataDirectoryProblem(const std::filesystem::path& dir) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(dir, error);
  const std::string name = dir.string();
  const std::string right = "; give the directory that holds mirran.000 to mirran.011";
  if (!std::filesystem::exists(status)) return "--data " + name + ": no such directory" + right;
  if (!std::filesystem::is_directory(status))
    return "--data " + name + " is not a directory" + right;
  return "";
}

}  // namespace host
