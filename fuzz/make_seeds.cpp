// Writes the fuzz targets' seed corpora from the asset generator's own files and writers: one
// folder a target, each holding the data files of its format and a few small ones that reach
// the loaders' edges (a run split across the picture reader's 1024-byte blocks, a 2 x 2 sprite).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "assets.h"
#include "formats.h"
#include "import_check.h"
#include "remix/export.h"
#include "support/crafted_files.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "quentaribol-fuzz-seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

Bytes word(int value) {
  return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8 & 0xFF)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quentaribol-fuzz-seeds DIR\n");
    return 1;
  }
  const fs::path root = argv[1];
  // The target that reads each data file.
  const std::map<std::string, std::string> target_of = {
      {"mirran.000", "picture"}, {"mirran.001", "picture"}, {"mirran.011", "picture"},
      {"mirran.002", "palette"}, {"mirran.006", "palette"}, {"mirran.007", "palette"},
      {"mirran.008", "palette"}, {"mirran.003", "screen"},  {"mirran.004", "font"},
      {"mirran.005", "sprite"},  {"mirran.009", "sprite"},  {"mirran.010", "sprite"},
  };
  for (const char* target : {"picture", "palette", "screen", "font", "sprite", "draw", "import"})
    fs::create_directories(root / target);
  for (const AssetFile& file : AssetFiles())
    write(root / target_of.at(file.name) / file.name, file.make());

  write(root / "picture" / "split-run", qbtest::SplitRunPicture());
  const Bytes small_sprite = EncodeSprite(2, 2, {1, 0, 0, 4});
  write(root / "sprite" / "two-by-two", small_sprite);

  // Draw inputs: sprite x, y, text x, y, colour, routine, text length, text, sprite file.
  const std::string text = "QUENTARIBOL 1994 {|}~";
  const auto draw = [&](int sx, int sy, int tx, int ty, int routine, const Bytes& sprite) {
    return qbtest::Concat({word(sx),
                           word(sy),
                           word(tx),
                           word(ty),
                           {9, static_cast<std::uint8_t>(routine)},
                           {static_cast<std::uint8_t>(text.size())},
                           Bytes(text.begin(), text.end()),
                           sprite});
  };
  write(root / "draw" / "corner", draw(318, 198, 300, 190, 0, small_sprite));
  write(root / "draw" / "shaded", draw(0, 0, -5, -3, 1, small_sprite));
  write(root / "draw" / "flash", draw(24, 60, 100, 150, 2, MakeFlashSpriteOne()));

  // Import inputs: what export makes of the generated set, each behind the byte that says
  // which data file it is imported as.
  const fs::path set = root / "import-set";
  fs::create_directories(set);
  for (const AssetFile& file : AssetFiles())
    write(set / file.name, file.make());
  std::vector<dataset::Loaded> loaded;
  for (int i = 0; i < dataset::kFileCount; ++i)
    loaded.push_back(dataset::LoadDataFile(set, i));
  fs::remove_all(set);
  std::vector<std::string> problems;
  fs::create_directories(root / "import");
  for (const remix::ExportedFile& file : remix::ExportLoaded(loaded, problems)) {
    const std::string extension = fs::path(file.name).extension().string();
    if (file.name.find(remix::kSwatchSuffix) != std::string::npos) continue;
    const Bytes input = qbtest::Concat(
        {{qbfuzz::ImportSelector(dataset::DataIndex(file.name.substr(0, 10)), extension, false)},
         file.bytes});
    write(root / "import" / file.name, input);
  }
  return 0;
}
