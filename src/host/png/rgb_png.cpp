// The RGB and RGBA encoder: libpng writing into a vector, its errors and warnings kept quiet.
#include "host/png/rgb_png.h"

#include <png.h>

namespace host {
namespace {

// Encodes 8-bit RGB or RGBA pixels as a PNG held in memory. Both public functions go through
// encode, which gives libpng a vector that append grows as output arrives. A libpng error reaches
// on_error, which jumps back into encode, and the caller gets an empty vector instead of a partial
// PNG.
void on_error(png_structp png, png_const_charp) {
  // libpng requires that an error handler never return to it.
  png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
void flush_nothing(png_structp) {}

std::vector<std::uint8_t> encode(int width, int height, int colour_type, const std::uint8_t* pixels,
                                 std::size_t stride, int level) {
  if (width <= 0 || height <= 0 || pixels == nullptr) return {};
  std::vector<std::uint8_t> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_error, on_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // setjmp gives 0 when first called; after an error, control comes back here with 1 and the
  // structures are freed.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, append, flush_nothing);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The stride is the distance in bytes between row starts, so rows may carry padding: with 16,
  // row 2 starts at byte 32.
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels + static_cast<std::size_t>(y) * stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeRgbPng(int width, int height, const std::uint8_t* rgb,
                                       std::size_t stride, int level) {
  return encode(width, height, PNG_COLOR_TYPE_RGB, rgb, stride, level);
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height, const std::uint8_t* rgba,
                                        std::size_t stride) {
  return encode(width, height, PNG_COLOR_TYPE_RGBA, rgba, stride, 9);
}

}  // namespace host
