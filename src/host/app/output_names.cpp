// Outputs that would write the same file, or over the data the run reads.
#include "host/app/output_names.h"

#include <cstdio>
#include <system_error>
#include <vector>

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

}  // namespace

std::string OutputNameClash(const Options& options, const fs::path& data_dir) {
  struct Named {
    const char* option;
    const std::string& name;
  };
  std::vector<Named> files;
  for (const Named& n : {Named{"--hashes", options.hashes_file},
                         Named{"--contact-sheet", options.contact_sheet_file},
                         Named{"--record", options.record_file}}) {
    if (!n.name.empty()) files.push_back(n);
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (place_of(files[i].name) == place_of(files[j].name)) {
        return std::string(files[i].option) + " and " + files[j].option + " both name " +
               files[j].name + "; give each output a file of its own";
      }
    }
  }
  if (!options.png_dir.empty()) {
    const fs::path frames = place_of(options.png_dir);
    for (const Named& n : files) {
      const fs::path place = place_of(n.name);
      if (place.parent_path() == frames && is_frame_name(place.filename().string())) {
        return std::string(n.option) + " names " + n.name +
               ", one of the frames of --png; give each output a file of its own";
      }
    }
  }
  if (files.empty()) return "";
  std::vector<fs::path> output_places;
  for (const Named& n : files)
    output_places.push_back(place_of(n.name));
  // The data files are all in one directory, resolved once.
  const fs::path data_place = place_of(data_dir / DataFileName(0)).parent_path();
  for (int i = 0; i < kDataFileCount; ++i) {
    const fs::path data = data_dir / DataFileName(i);
    // The data file's name, each link it leads through and the file at the end: replacing any
    // of them changes what the run reads.
    std::vector<fs::path> places{data_place / DataFileName(i)};
    std::error_code ec;
    if (fs::is_symlink(data, ec)) {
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
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
      for (const fs::path& p : places) {
        if (output_places[k] == p) {
          return std::string(files[k].option) + " names " + files[k].name +
                 ", which the run reads as " + data.string() + "; choose another name";
        }
      }
    }
  }
  return "";
}

}  // namespace host
