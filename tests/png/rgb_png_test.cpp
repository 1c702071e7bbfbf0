// The RGB PNG encoder: what it writes decodes to the rows it was given, whatever their stride or
// filter, with or without opacity, or from the address of each row; a picture it cannot encode
// gives no bytes, and nothing is printed.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "host/png/rgb_png.h"

namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows without gaps
};

Decoded decode(const std::vector<std::uint8_t>& bytes, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
  image.format = format;
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr)) return {};
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  return d;
}

// Every byte its own value: a swapped channel or a row read at the wrong place shows.
std::vector<std::uint8_t> rows_with_gaps(int width, int height, int channels, std::size_t stride,
                                         std::vector<std::uint8_t>& packed) {
  std::vector<std::uint8_t> rows(stride * height, 0xEE);
  for (int y = 0; y < height; ++y) {
    for (int i = 0; i < width * channels; ++i) {
      const auto value = static_cast<std::uint8_t>(7 * y + 3 * i + 1);
      rows[y * stride + i] = value;
      packed.push_back(value);
    }
  }
  return rows;
}

TEST(RgbPng, DecodesToTheRowsItWasGiven) {
  struct Case {
    const char* name;
    int width, height, channels;
    std::size_t gap;  // bytes between one row's end and the next row's start
    host::PngFilter filter = host::PngFilter::kBestOfFive;
  };
  const Case cases[] = {{"one pixel", 1, 1, 3, 0},
                        {"rows a stride apart", 5, 4, 3, 7},
                        {"one column", 1, 9, 3, 1},
                        {"each row against the one above", 5, 4, 3, 7, host::PngFilter::kUp},
                        {"with opacity", 6, 3, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t stride = static_cast<std::size_t>(c.width) * c.channels + c.gap;
    std::vector<std::uint8_t> packed;
    const std::vector<std::uint8_t> rows =
        rows_with_gaps(c.width, c.height, c.channels, stride, packed);
    const std::vector<std::uint8_t> png =
        c.channels == 4 ? host::EncodeRgbaPng(c.width, c.height, rows.data(), stride)
                        : host::EncodeRgbPng(c.width, c.height, rows.data(), stride, 9, c.filter);
    const Decoded d = decode(png, c.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB);
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.pixels, packed);
  }
}

TEST(RgbPng, RowsGivenByAddressMayShareTheirBytes) {
  const std::vector<std::uint8_t> first = {1, 2, 3, 4, 5, 6}, second = {250, 9, 0, 7, 7, 7};
  const std::uint8_t* rows[] = {first.data(), second.data(), second.data(), first.data()};
  for (const host::PngFilter filter : {host::PngFilter::kBestOfFive, host::PngFilter::kUp}) {
    const Decoded d = decode(host::EncodeRgbPngRows(2, 4, rows, 2, filter), PNG_FORMAT_RGB);
    std::vector<std::uint8_t> expected;
    for (const std::uint8_t* row : rows)
      expected.insert(expected.end(), row, row + 6);
    EXPECT_EQ(d.height, 4);
    EXPECT_EQ(d.pixels, expected);
  }
}

TEST(RgbPng, APictureItCannotEncodeGivesNoBytes) {
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  // Wider than libpng writes (a million pixels): its error comes back as no bytes.
  const std::vector<std::uint8_t> wide(3 * 2'000'000, 9);
  EXPECT_TRUE(host::EncodeRgbPng(2'000'000, 1, wide.data(), wide.size()).empty());
  EXPECT_TRUE(host::EncodeRgbPng(0, 1, pixel, 3).empty());
  EXPECT_TRUE(host::EncodeRgbPng(1, 0, pixel, 3).empty());
  EXPECT_TRUE(host::EncodeRgbaPng(-1, 1, pixel, 4).empty());
  EXPECT_TRUE(host::EncodeRgbPng(1, 1, nullptr, 3).empty());
  EXPECT_TRUE(host::EncodeRgbPngRows(1, 1, nullptr, 1, host::PngFilter::kUp).empty());
}

}  // namespace
