// PNG files as the tests read them back: libpng's reading, without any transformation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace qbtest {

struct PngFile {
  int width = 0, height = 0, colour_type = -1, bit_depth = 0;  // colour_type -1: not read
  std::vector<std::uint8_t> palette;   // the PLTE's red, green and blue, an entry at a time
  std::uint32_t res_x = 0, res_y = 0;  // the pHYs, 0 without one
  // The rows one after the other as the file holds them: an index a pixel in an 8-bit indexed
  // file, red, green and blue in an RGB one.
  std::vector<std::uint8_t> pixels;
};

// The whole file, checked to its end; a PngFile{} when it cannot be opened or read.
PngFile ReadPng(const std::filesystem::path& path);

}  // namespace qbtest
