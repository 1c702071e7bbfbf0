// The desktop's pictures of the demo, made from what the demo itself shows:
//   qb_desktop_art icon LOGO PALETTE SIZE OUT.png
//     the first letter of the logo sprite in the logo palette's colours, on a dark rounded
//     square, SIZE x SIZE, RGBA, transparent outside the square;
//   qb_desktop_art screenshot FRAME.png WIDTH HEIGHT OUT.png
//     one of the program's indexed frames scaled to WIDTH x HEIGHT, RGB.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/frame/area_scaler.h"
#include "host/frame/frame_image.h"
#include "host/png/rgb_png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The square's colour: the deep blue of a dark screen, so that the letter reads on light and on
// dark desktops alike.
constexpr std::uint8_t kSquare[3] = {14, 16, 38};

Bytes read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool write_png(const std::string& path, int w, int h, int channels, const Bytes& pixels) {
  const std::size_t stride = static_cast<std::size_t>(w) * channels;
  const Bytes png = channels == 4 ? host::EncodeRgbaPng(w, h, pixels.data(), stride)
                                  : host::EncodeRgbPng(w, h, pixels.data(), stride);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  return !out.fail();
}

// An 8-bit palette PNG as the program writes its frames: indices and 256 RGB entries.
bool read_indexed_png(const std::string& path, host::IndexedImage& image) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8)
    png_error(png, "not an 8-bit palette image");
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y)
    png_read_row(png, image.pixels.data() + static_cast<std::size_t>(y) * image.width, nullptr);
  png_colorp entries = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &entries, &count);
  for (int i = 0; i < count && i < 256; ++i) {
    image.rgb[3 * i] = entries[i].red;
    image.rgb[3 * i + 1] = entries[i].green;
    image.rgb[3 * i + 2] = entries[i].blue;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// The logo's first letter: the columns from the first with ink to the first empty one after it,
// the rows that hold ink.
host::IndexedImage first_letter(const Bytes& sprite) {
  const int w = sprite[0] | sprite[1] << 8, h = sprite[2] | sprite[3] << 8;
  auto at = [&](int x, int y) { return sprite[4 + static_cast<std::size_t>(y) * w + x]; };
  auto column_ink = [&](int x) {
    for (int y = 0; y < h; ++y)
      if (at(x, y) != 0) return true;
    return false;
  };
  int left = 0;
  while (left < w && !column_ink(left))
    ++left;
  int right = left;
  while (right < w && column_ink(right))
    ++right;
  int top = h, bottom = -1;
  for (int y = 0; y < h; ++y) {
    for (int x = left; x < right; ++x) {
      if (at(x, y) == 0) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  host::IndexedImage letter;
  letter.width = right - left;
  letter.height = bottom - top + 1;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x < right; ++x)
      letter.pixels.push_back(at(x, y));
  return letter;
}

// How much of pixel (x, y) the rounded square covers, 0 to 255, from 4 x 4 samples.
int square_cover(int x, int y, int size) {
  const double margin = size / 32.0, radius = size * 0.22;
  const double lo = margin + radius, hi = size - margin - radius;
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      const double dx = std::max({lo - px, 0.0, px - hi}), dy = std::max({lo - py, 0.0, py - hi});
      if (px >= margin && px <= size - margin && py >= margin && py <= size - margin &&
          dx * dx + dy * dy <= radius * radius)
        ++inside;
    }
  }
  return inside * 255 / 16;
}

int make_icon(const std::string& logo, const std::string& palette, int size,
              const std::string& out) {
  const Bytes sprite = read_all(logo), pal = read_all(palette);
  if (sprite.size() < 4 || pal.size() < 768) {
    std::fprintf(stderr, "qb_desktop_art: cannot read %s or %s\n", logo.c_str(), palette.c_str());
    return 1;
  }
  host::IndexedImage letter = first_letter(sprite);
  if (letter.width <= 0 || letter.height <= 0) {
    std::fprintf(stderr, "qb_desktop_art: the logo %s has no ink\n", logo.c_str());
    return 1;
  }
  for (int i = 0; i < 768; ++i)
    letter.rgb[i] = host::Expand6To8(static_cast<std::uint8_t>(pal[i] & 63));
  // Colour 0, the logo's transparency, takes the square's colour.
  std::copy(kSquare, kSquare + 3, letter.rgb.begin());

  // The letter fills 64 % of the side, keeping its shape, centred.
  const double box = size * 0.64;
  const double fit = std::min(box / letter.width, box / letter.height);
  const int lw = std::max(1, static_cast<int>(letter.width * fit + 0.5));
  const int lh = std::max(1, static_cast<int>(letter.height * fit + 0.5));
  Bytes scaled(static_cast<std::size_t>(lw) * lh * 3);
  host::ScaleToRgb(letter, lw, lh, scaled.data(), static_cast<std::size_t>(lw) * 3);
  const int x0 = (size - lw) / 2, y0 = (size - lh) / 2;

  Bytes rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size + x) * 4;
      std::copy(kSquare, kSquare + 3, p);
      if (x >= x0 && x < x0 + lw && y >= y0 && y < y0 + lh)
        std::copy_n(scaled.data() + (static_cast<std::size_t>(y - y0) * lw + (x - x0)) * 3, 3, p);
      p[3] = static_cast<std::uint8_t>(square_cover(x, y, size));
    }
  }
  if (!write_png(out, size, size, 4, rgba)) {
    std::fprintf(stderr, "qb_desktop_art: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int make_screenshot(const std::string& frame, int w, int h, const std::string& out) {
  host::IndexedImage image;
  if (!read_indexed_png(frame, image)) {
    std::fprintf(stderr, "qb_desktop_art: cannot read the frame %s\n", frame.c_str());
    return 1;
  }
  Bytes rgb(static_cast<std::size_t>(w) * h * 3);
  host::ScaleToRgb(image, w, h, rgb.data(), static_cast<std::size_t>(w) * 3);
  if (!write_png(out, w, h, 3, rgb)) {
    std::fprintf(stderr, "qb_desktop_art: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "icon" && argc == 6) {
    const int size = std::atoi(argv[4]);
    if (size >= 16 && size <= 1024) return make_icon(argv[2], argv[3], size, argv[5]);
  }
  if (command == "screenshot" && argc == 6) {
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (w >= 1 && h >= 1 && w <= 4096 && h <= 4096) return make_screenshot(argv[2], w, h, argv[5]);
  }
  std::fputs(
      "usage: qb_desktop_art icon LOGO PALETTE SIZE OUT.png\n"
      "       qb_desktop_art screenshot FRAME.png WIDTH HEIGHT OUT.png\n",
      stderr);
  return 1;
}
