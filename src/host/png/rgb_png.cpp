// The RGB and RGBA encoder: libpng writing into a vector, its errors and warnings kept quiet.
#include "host/png/rgb_png.h"

#include <png.h>

#include <algorithm>

namespace host {
namespace {

// libpng requires that an error handler never return: this one jumps back to the setjmp in encode,
// which then gives up with an empty vector.
void on_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
// A null handler would make libpng print its warnings to stderr.
void on_warning(png_structp, png_const_charp) {}

// Called by libpng for each piece of the file in order; the I/O pointer is the vector encode
// registered.
void append(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
// Nothing is buffered, but a null here would select libpng's default flush, which treats the I/O
// pointer as a FILE*.
void flush_nothing(png_structp) {}

std::vector<std::uint8_t> encode(int width, int height, int colour_type,
                                 const std::uint8_t* const* rows, int level, PngFilter filter) {
  // Checked before the casts to unsigned below, where -1 would become 4294967295.
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // setjmp is reached only once both structs exist; an error in any later libpng call lands here a
  // second time, and both structs are freed.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, append, flush_nothing);
  png_set_compression_level(png, level);
  if (filter == PngFilter::kUp) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rows[y]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// Each row's address, a row every stride bytes.
std::vector<const std::uint8_t*> rows_of(int height, const std::uint8_t* pixels,
                                         std::size_t stride) {
  // A negative height gives an empty table, and encode rejects it before reading a row.
  std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(std::max(height, 0)));
  for (std::size_t y = 0; y < rows.size(); ++y)
    rows[y] = pixels + y * stride;
  return rows;
}

}  // namespace

std::vector<std::uint8_t> EncodeRgbPng(int width, int height, const std::uint8_t* rgb,
                                       std::size_t stride, int level, PngFilter filter) {
  if (rgb == nullptr) return {};
  // The temporary row table lives until encode returns.
  return encode(width, height, PNG_COLOR_TYPE_RGB, rows_of(height, rgb, stride).data(), level,
                filter);
}

std::vector<std::uint8_t> EncodeRgbPngRows(int width, int height, const std::uint8_t* const* rows,
                                           int level, PngFilter filter) {
  if (rows == nullptr) return {};
  return encode(width, height, PNG_COLOR_TYPE_RGB, rows, level, filter);
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::uint8_t* rgba,
                                        std::size_t stride) {
  if (rgba == nullptr) return {};
  return encode(width, height, PNG_COLOR_TYPE_RGBA, rows_of(height, rgba, stride).data(), 9,
                PngFilter::kBestOfFive);
}

}  // namespace host
