// Outputs that would write the same file, or over the data the run reads.
#include "host/app/output_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "dataset/data_set.h"
#include "host/app/data_search.h"
#include "host/app/output_table.h"
#include "host/output/png_output.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// Where a file written under name ends up: its directory with every link followed (as far as it
// exists), then the name's last component, which the rename replaces whatever it is.
fs::path place_of(const fs::path& name) {
  std::error_code ec;
  const fs::path dir = fs::absolute(name, ec).parent_path();
  fs::path resolved = fs::weakly_canonical(dir, ec);
  if (ec) resolved = dir.lexically_normal();
  return resolved / name.filename();
}

bool is_frame_name(const std::string& name) {
  unsigned number = 0;
  return std::sscanf(name.c_str(), "frame-%6u.png", &number) == 1 && name == FrameFileName(number);
}

// An output's option, the name it was given, the name it opens ("-" is /dev/stdout) and, when
// that is a stream (a device, a FIFO, or the program's own standard output or error, however it
// is named), the stream's identity.
struct Named {
  const char* option;
  std::string name;
  std::string path;
  std::optional<std::pair<dev_t, ino_t>> stream;
};

// A stream as OutputFile takes one: the file the name leads to when it is no regular file, or
// when the name is a link to standard output or error (a file the shell redirected them to).
std::optional<std::pair<dev_t, ino_t>> stream_of(const std::string& path) {
  struct stat named {
  }, target{};
  if (::lstat(path.c_str(), &named) != 0 || ::stat(path.c_str(), &target) != 0) return {};
  const std::pair identity{target.st_dev, target.st_ino};
  if (!S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) return identity;
  if (!S_ISLNK(named.st_mode)) return {};
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat s {};
    if (::fstat(fd, &s) == 0 && std::pair{s.st_dev, s.st_ino} == identity) return identity;
  }
  return {};
}

// What the stream is, in the words of a refusal.
std::string stream_words(const std::pair<dev_t, ino_t>& stream) {
  struct stat s {};
  if (::fstat(STDOUT_FILENO, &s) == 0 && std::pair{s.st_dev, s.st_ino} == stream) {
    return "standard output";
  }
  if (::fstat(STDERR_FILENO, &s) == 0 && std::pair{s.st_dev, s.st_ino} == stream) {
    return "standard error";
  }
  return "one stream";
}

// The outputs asked for, with the names given to them.
std::vector<Named> named_outputs(const Options& options) {
  std::vector<Named> named;
  for (const OutputRow* row : OutputsAskedFor(options)) {
    const std::string path = OutputPath(*row, options);
    named.push_back({row->option, options.*row->name, path,
                     row->kind == OutputKind::kDirectory ? std::nullopt : stream_of(path)});
  }
  return named;
}

// Two outputs renamed to (or made at) one place, or written to one stream however each names it.
std::string shared_name(const std::vector<Named>& named) {
  for (std::size_t i = 0; i < named.size(); ++i) {
    for (std::size_t j = i + 1; j < named.size(); ++j) {
      const Named &a = named[i], &b = named[j];
      const std::string both = std::string(a.option) + " and " + b.option + " both name ";
      if (place_of(a.path) == place_of(b.path)) {
        return both + b.name + "; give each output a file of its own";
      }
      if (a.stream && a.stream == b.stream) {
        return both + stream_words(*a.stream) + " (" + a.name + " and " + b.name +
               "); give each output a file of its own";
      }
    }
  }
  return "";
}

// An output named as one of the frames --png writes.
std::string among_the_frames(const std::vector<Named>& named, const std::string& png_dir) {
  if (png_dir.empty()) return "";
  const fs::path frames = place_of(png_dir);
  for (const Named& n : named) {
    const fs::path place = place_of(n.path);
    if (place.parent_path() == frames && is_frame_name(place.filename().string())) {
      return std::string(n.option) + " names " + n.name +
             ", one of the frames of --png; give each output a file of its own";
    }
  }
  return "";
}

// The data file's name, each link it leads through and the file at the end: replacing any of
// them changes what the run reads. data_place is the data directory, resolved.
std::vector<fs::path> places_read(const fs::path& data_dir, const fs::path& data_place, int i) {
  const fs::path data = data_dir / dataset::DataName(i);
  std::vector<fs::path> places{data_place / dataset::DataName(i)};
  std::error_code ec;
  if (!fs::is_symlink(data, ec)) return places;
  fs::path link = data;
  for (int step = 1; step < 40; ++step) {
    const fs::path to = fs::read_symlink(link, ec);
    if (ec) break;
    link = to.is_absolute() ? to : link.parent_path() / to;
    places.push_back(place_of(link));
    if (!fs::is_symlink(link, ec)) break;
  }
  const fs::path target = fs::canonical(data, ec);
  if (!ec) places.push_back(target);
  return places;
}

// An output that would replace what the run reads.
std::string over_the_data(const std::vector<Named>& named, const fs::path& data_dir) {
  if (named.empty()) return "";
  // The data files are all in one directory, resolved once.
  const fs::path data_place = place_of(data_dir / dataset::DataName(0)).parent_path();
  for (int i = 0; i < dataset::kFileCount; ++i) {
    const std::vector<fs::path> places = places_read(data_dir, data_place, i);
    for (const Named& n : named) {
      if (std::find(places.begin(), places.end(), place_of(n.path)) != places.end()) {
        return std::string(n.option) + " names " + n.name + ", which the run reads as " +
               (data_dir / dataset::DataName(i)).string() + "; choose another name";
      }
    }
  }
  return "";
}

}  // namespace

std::string OutputNameClash(const Options& options, const fs::path& data_dir) {
  const std::vector<Named> named = named_outputs(options);
  std::string clash = shared_name(named);
  if (clash.empty()) clash = among_the_frames(named, options.png_dir);
  if (clash.empty()) clash = over_the_data(named, data_dir);
  return clash;
}

std::string OutputNamesProblem(const Options& options, const fs::path& data_dir) {
  if (std::string clash = OutputNameClash(options, data_dir); !clash.empty()) return clash;
  for (const OutputRow* row : OutputsAskedFor(options)) {
    if (row->check == nullptr) continue;
    if (std::string problem = row->check(options.*row->name); !problem.empty()) return problem;
  }
  return "";
}

}  // namespace host
