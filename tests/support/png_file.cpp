// The tests' PNG reader, through libpng's low-level calls so that the file's own header,
// palette and rows are what the test sees.
#include "support/png_file.h"

#include <png.h>

#include <cstdio>

namespace qbtest {

// Copies a PNG's header fields, palette, resolution and raw rows into a PngFile. On an error
// libpng jumps back to the setjmp, whose other branch discards the half-filled result; both
// branches then share the same release of the reader and the file.
PngFile ReadPng(const std::filesystem::path& path) {
  PngFile file;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return file;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    file.width = static_cast<int>(png_get_image_width(png, info));
    file.height = static_cast<int>(png_get_image_height(png, info));
    file.colour_type = png_get_color_type(png, info);
    file.bit_depth = png_get_bit_depth(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    // Without a PLTE the count stays 0 and the palette empty.
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i)
      file.palette.insert(file.palette.end(), {colours[i].red, colours[i].green, colours[i].blue});
    png_uint_32 res_x = 0, res_y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &res_x, &res_y, &unit) != 0) {
      file.res_x = res_x;
      file.res_y = res_y;
    }
    // A row 320 pixels wide takes 320 bytes in an 8-bit indexed file and 960 in an 8-bit RGB one.
    const std::size_t row_bytes = png_get_rowbytes(png, info);
    file.pixels.resize(row_bytes * static_cast<std::size_t>(file.height));
    for (int y = 0; y < file.height; ++y)
      png_read_row(png, file.pixels.data() + static_cast<std::size_t>(y) * row_bytes, nullptr);
    // Reads the chunks after the image too, so an error there also empties the result.
    png_read_end(png, nullptr);
  } else {
    file = PngFile{};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return file;
}

}  // namespace qbtest
