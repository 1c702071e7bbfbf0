// One input of the import fuzz target, checked: its first byte chooses the data file to make
// (byte % 12), the kind of source (byte / 12 % 3: .png, .gpl, .pal) and rounding (byte / 36 % 2);
// the rest is the source. Whatever the bytes, the conversion either refuses them with a line or
// gives a data file that the demo's own loader reads without a run-time error.
//
// Shared by fuzz/fuzz_import.cpp and tests/remix/ (which replays tests/regress/import/).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "checks.h"
#include "dataset/data_set.h"
#include "dataset/load.h"
#include "remix/import.h"
#include "remix/png_indexed.h"

namespace qbfuzz {

inline constexpr const char* kImportExtensions[3] = {".png", ".gpl", ".pal"};

// The first byte of an input that makes data file index from a source of that extension.
inline std::uint8_t ImportSelector(int index, const std::string& extension, bool round) {
  int kind = 0;
  while (kind < 2 && extension != kImportExtensions[kind])
    ++kind;
  return static_cast<std::uint8_t>(index + 12 * kind + (round ? 36 : 0));
}

// Empty when the input behaves, else what went wrong.
inline std::string CheckImport(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return "";
  const int index = data[0] % 12;
  const std::string extension = kImportExtensions[data[0] / 12 % 3];
  const bool round = data[0] / 36 % 2 != 0;
  const remix::Bytes source(data + 1, data + size);
  remix::Bytes made;
  const std::string refused = remix::ConvertBytes(source, extension, index, round,
                                                  remix::KnownPalettes(dataset::kFileCount), made);
  if (!refused.empty()) {
    if (refused.find('\n') != std::string::npos) return "a refusal of more than one line";
    return "";
  }
  const std::filesystem::path& dir = DataDir();
  const std::filesystem::path file = dir / dataset::DataName(index);
  std::string error;
  if (!remix::WriteBytesFile(file.string(), made, error)) return error;
  const dataset::Loaded loaded = dataset::LoadDataFile(dir, index);
  std::filesystem::remove(file);
  if (loaded.result.status != 0) {
    return dataset::DataName(index) + " was made from " + extension +
           " but does not load: " + loaded.result.report;
  }
  return "";
}

}  // namespace qbfuzz
