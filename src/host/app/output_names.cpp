// Outputs that would write the same file, or over the data the run reads.
#include "host/app/output_names.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <vector>

#include "dataset/data_set.h"
#include "host/app/data_search.h"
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

// An output's option and the name it was given.
struct Named {
  const char* option;
  std::string name;
};

// The outputs written as files, with the names given to them.
std::vector<Named> file_outputs(const Options& options) {
  std::vector<Named> files;
  for (Named n : {Named{"--hashes", options.hashes_file},
                  Named{"--contact-sheet", options.contact_sheet_file},
                  Named{"--record", options.record_file}, Named{"--explain", options.explain_file},
                  Named{"--palette-timeline", options.palette_timeline_file}}) {
    if (!n.name.empty()) files.push_back(std::move(n));
  }
  return files;
}

// Two outputs, --png's directory among them, renamed to (or made at) one place.
std::string shared_name(const std::vector<Named>& files, const std::string& png_dir) {
  std::vector<Named> named = files;
  if (!png_dir.empty()) named.push_back({"--png", png_dir});
  for (std::size_t i = 0; i < named.size(); ++i) {
    for (std::size_t j = i + 1; j < named.size(); ++j) {
      if (place_of(named[i].name) == place_of(named[j].name)) {
        return std::string(named[i].option) + " and " + named[j].option + " both name " +
               named[j].name + "; give each output a file of its own";
      }
    }
  }
  return "";
}

// A file output named as one of the frames --png writes.
std::string among_the_frames(const std::vector<Named>& files, const std::string& png_dir) {
  if (png_dir.empty()) return "";
  const fs::path frames = place_of(png_dir);
  for (const Named& n : files) {
    const fs::path place = place_of(n.name);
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

// A file output that would replace what the run reads.
std::string over_the_data(const std::vector<Named>& files, const fs::path& data_dir) {
  if (files.empty()) return "";
  // The data files are all in one directory, resolved once.
  const fs::path data_place = place_of(data_dir / dataset::DataName(0)).parent_path();
  for (int i = 0; i < dataset::kFileCount; ++i) {
    const std::vector<fs::path> places = places_read(data_dir, data_place, i);
    for (const Named& n : files) {
      if (std::find(places.begin(), places.end(), place_of(n.name)) != places.end()) {
        return std::string(n.option) + " names " + n.name + ", which the run reads as " +
               (data_dir / dataset::DataName(i)).string() + "; choose another name";
      }
    }
  }
  return "";
}

}  // namespace

std::string OutputNameClash(const Options& options, const fs::path& data_dir) {
  const std::vector<Named> files = file_outputs(options);
  std::string clash = shared_name(files, options.png_dir);
  if (clash.empty()) clash = among_the_frames(files, options.png_dir);
  if (clash.empty()) clash = over_the_data(files, data_dir);
  return clash;
}

}  // namespace host
