// True-colour PNG files made in memory: the contact sheet, the asset preview, the desktop's
// pictures and the tests' own images. A library of its own, with nothing of the host but libpng,
// so that the tools and the tests link it alone. The frames of --png are indexed and have their
// own writer (host/output/png_writer.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

// How each row is filtered before compression: libpng's choice of the five filters a row (the
// smallest file), or every row against the row above (a fifth of the time on a picture made of
// horizontal bands whose rows repeat, which then compress to runs of zeros).
enum class PngFilter { kBestOfFive, kUp };

// 8-bit RGB: height rows of width pixels, three bytes each, a row every stride bytes -> the bytes
// of a PNG file (zlib's compression level, 9 unless a picture too large for it to be quick asks
// for less; no ancillary chunks). Returns an empty vector when the picture cannot be encoded (a
// size of zero or past PNG's limits); nothing is thrown and nothing is printed.
std::vector<std::uint8_t> EncodeRgbPng(int width, int height, const std::uint8_t* rgb,
                                       std::size_t stride, int level = 9,
                                       PngFilter filter = PngFilter::kBestOfFive);

// The same from the address of each row, top to bottom: rows that repeat may share their bytes.
std::vector<std::uint8_t> EncodeRgbPngRows(int width, int height, const std::uint8_t* const* rows,
                                           int level, PngFilter filter);

// The same with a fourth byte a pixel, its opacity: the desktop's icons.
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::uint8_t* rgba,
                                        std::size_t stride);

}  // namespace host
