// Shared by the remix tests: the quentaribol-assets program, indexed and true-colour PNGs made
// by the test itself, and small sprites and pictures.
#pragma once

#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/png/rgb_png.h"
#include "remix/png_indexed.h"
#include "support/process.h"

namespace remixtest {

namespace fs = std::filesystem;

inline std::string AssetsProgram() {
  return (qbtest::DataDir().parent_path() / "tools/assets/quentaribol-assets").string();
}

inline qbtest::ProgramResult Assets(std::vector<std::string> args) {
  args.insert(args.begin(), AssetsProgram());
  return qbtest::Run(qbtest::Command(args));
}

// An indexed image of the size, every pixel index `fill`, with a grey palette of `entries`
// entries whose components are 6-bit colours.
inline remix::IndexedImage Indexed(int width, int height, std::uint8_t fill = 1,
                                   int entries = 256) {
  remix::IndexedImage image{
      width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height, fill),
      {},    false,  ""};
  for (int i = 0; i < entries; ++i) {
    const auto v = static_cast<std::uint8_t>(((i & 63) << 2) | ((i & 63) >> 4));
    image.palette.push_back(remix::Rgb{v, v, v});
  }
  return image;
}

inline void WritePng(const fs::path& path, const remix::IndexedImage& image) {
  qbtest::WriteFile(path, remix::EncodePng(image));
}

// A true-colour RGB PNG of width x 1 pixels whose pixel x has colour x (red, green from x).
inline void WriteRgbPng(const fs::path& path, int width) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[3 * x] = static_cast<std::uint8_t>(x & 0xFF);
    row[3 * x + 1] = static_cast<std::uint8_t>(x >> 8);
  }
  qbtest::WriteFile(path, host::EncodeRgbPng(width, 1, row.data(), row.size()));
}

// An indexed PNG of 1, 2, 4 or 8 bits a pixel, written by libpng itself, with a palette of
// `entries` grey entries (1 << depth when not given; libpng is let write pixels past fewer).
inline void WritePackedPng(const fs::path& path, int width, int height, int depth,
                           const std::vector<std::uint8_t>& pixels, int entries = 0) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  for (int i = 0; i < (entries > 0 ? entries : 1 << depth); ++i) {
    const auto v = static_cast<png_byte>(((i & 63) << 2) | ((i & 63) >> 4));
    plte.push_back(png_color{v, v, v});
  }
  png_set_PLTE(png, info, plte.data(), static_cast<int>(plte.size()));
  png_set_benign_errors(png, 1);
  png_set_check_for_invalid_index(png, 1);
  png_write_info(png, info);
  png_set_packing(png);
  for (int y = 0; y < height; ++y) {
    std::vector<png_byte> row(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width,
                              pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

inline remix::IndexedImage ReadPng(const fs::path& path) {
  remix::IndexedImage image;
  const std::string error = remix::DecodePng(qbtest::ReadFile(path), image);
  EXPECT_EQ(error, "") << path;
  return image;
}

// A sprite file: width, height and the pixels.
inline std::vector<std::uint8_t> SpriteFile(int width, int height, std::uint8_t fill) {
  std::vector<std::uint8_t> bytes = {
      static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
      static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
  bytes.resize(4 + static_cast<std::size_t>(width) * height, fill);
  return bytes;
}

}  // namespace remixtest
