// Indexed PNG in memory, as paint programs for palette art read and write it: up to 256 palette
// entries of 8-bit red, green, blue, one index a pixel. The decoder takes any bit depth an
// indexed PNG may have (1, 2, 4 or 8) and keeps the palette's order; any other PNG, or one with
// pixels past its palette's end, is refused with a sentence that says what it is and how to fix
// it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace remix {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width x height indices, row by row
  std::vector<Rgb> palette;          // 1 to 256 entries
  bool transparent_zero = false;     // index 0 marked fully transparent (tRNS)
  // Export's record of the colours it wrote (a text chunk, PaletteStamp of them), empty when the
  // file has none: a palette that still has its stamp was not changed since.
  std::string stamp;
};

// 16 hex digits that stand for the palette's colours in their order.
std::string PaletteStamp(const std::vector<Rgb>& palette);

// An 8-bit indexed PNG (no time stamp, so the same image gives the same bytes).
Bytes EncodePng(const IndexedImage& image);
// Empty on success, else what is wrong with the PNG (no file name).
std::string DecodePng(const Bytes& png, IndexedImage& image);

// Whole files. ReadBytesFile sets ok to false when the file cannot be read or is no regular file
// (it never waits on a FIFO). WriteBytesFile writes through the program's one file writer: under
// a temporary name renamed over path when complete, never into a device, FIFO or directory;
// false with "cannot write PATH: WHY".
Bytes ReadBytesFile(const std::string& path, bool& ok);
bool WriteBytesFile(const std::string& path, const Bytes& bytes, std::string& error);

}  // namespace remix
