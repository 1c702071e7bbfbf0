// Preview: a picture with its palette; a palette as a 16 x 16 swatch grid; a sprite or the raw
// screen with a palette from the command line (a grey ramp by default); the font as a sheet of
// all 136 glyphs shaded with rows 1 to 10 of the logo's ramp in white.
#include "preview.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "formats.h"
#include "host/png/rgb_png.h"

namespace {

Bytes read_all(const std::string& path) {
  bool ok = false;
  return ReadRegularFile(path, ok);
}

std::uint8_t to8(std::uint8_t c) {
  return static_cast<std::uint8_t>(((c & 63) << 2) | ((c & 63) >> 4));
}

bool write_rgb(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgb) {
  const std::vector<std::uint8_t> png =
      host::EncodeRgbPng(w, h, rgb.data(), static_cast<std::size_t>(w) * 3);
  if (png.empty()) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  return !out.fail();
}

// Indexed pixels through a 6-bit palette, each pixel zoom x zoom.
bool write_indexed(const std::string& path, int w, int h, const std::vector<std::uint8_t>& px,
                   const Palette6& pal, int zoom) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * zoom * h * zoom * 3);
  for (int y = 0; y < h * zoom; ++y) {
    for (int x = 0; x < w * zoom; ++x) {
      const std::uint8_t i = px[static_cast<std::size_t>(y / zoom) * w + x / zoom];
      for (int c = 0; c < 3; ++c)
        rgb[(static_cast<std::size_t>(y) * w * zoom + x) * 3 + c] = to8(pal[3 * i + c]);
    }
  }
  return write_rgb(path, w * zoom, h * zoom, rgb);
}

Palette6 grey_ramp() {
  Palette6 p{};
  for (int i = 0; i < 256; ++i)
    p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = static_cast<std::uint8_t>(i / 4);
  return p;
}

}  // namespace

std::string PreviewFile(const std::string& file, const std::string& palette_file,
                        const std::string& png_out, int zoom) {
  const Bytes bytes = read_all(file);
  if (bytes.empty()) return "cannot read " + file;
  const std::string ext = file.size() >= 3 ? file.substr(file.size() - 3) : "";
  const int kind = std::atoi(ext.c_str());
  Palette6 pal = grey_ramp();
  if (!palette_file.empty()) {
    const Bytes p = read_all(palette_file);
    if (p.size() < 768) return "palette " + palette_file + " is shorter than 768 bytes";
    std::copy(p.begin(), p.begin() + 768, pal.begin());
  }
  bool ok = false;
  if (kind == 0 || kind == 1 || kind == 11) {
    std::vector<std::uint8_t> px;
    Palette6 own{};
    if (!DecodePicture(bytes, px, own)) return file + " is not a complete run-length picture";
    ok = write_indexed(png_out, 320, 200, px, palette_file.empty() ? own : pal, zoom);
  } else if (kind == 2 || kind == 6 || kind == 7 || kind == 8) {
    if (bytes.size() < 768) return file + " is shorter than 768 bytes";
    std::copy(bytes.begin(), bytes.begin() + 768, pal.begin());
    std::vector<std::uint8_t> px(16 * 16);
    for (int i = 0; i < 256; ++i)
      px[i] = static_cast<std::uint8_t>(i);
    ok = write_indexed(png_out, 16, 16, px, pal, 16 * zoom);
  } else if (kind == 3) {
    if (bytes.size() < 64000) return file + " is shorter than 64000 bytes";
    ok = write_indexed(png_out, 320, 200, Bytes(bytes.begin(), bytes.begin() + 64000), pal, zoom);
  } else if (kind == 5 || kind == 9 || kind == 10) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    if (!DecodeSprite(bytes, w, h, px)) return file + " is not a complete sprite";
    ok = write_indexed(png_out, w, h, px, pal, zoom);
  } else if (kind == 4) {
    // 16 glyphs a row, each 10 x 10 cell with a 2-pixel gutter; ink rows shaded light to dark.
    constexpr int kCell = 12, kCols = 16, kRows = 9;
    std::vector<std::uint8_t> px(kCols * kCell * kRows * kCell, 0);
    Palette6 sheet{};
    for (int r = 0; r < 10; ++r) {
      const int level = 63 - 3 * r;
      sheet[3 * (r + 1)] = sheet[3 * (r + 1) + 1] = sheet[3 * (r + 1) + 2] =
          static_cast<std::uint8_t>(level);
    }
    sheet[3 * 20] = 8, sheet[3 * 20 + 1] = 8, sheet[3 * 20 + 2] = 16;  // cell background
    for (int g = 0; g < 136; ++g) {
      const int ox = (g % kCols) * kCell + 1, oy = (g / kCols) * kCell + 1;
      for (int r = 0; r < 10; ++r) {
        for (int k = 0; k < 10; ++k) {
          const std::size_t at = 4 + static_cast<std::size_t>(g) * 100 + r * 10 + k;
          const bool ink = at < bytes.size() && bytes[at] != 0;
          px[static_cast<std::size_t>(oy + r) * kCols * kCell + ox + k] =
              ink ? static_cast<std::uint8_t>(r + 1) : 20;
        }
      }
    }
    ok = write_indexed(png_out, kCols * kCell, kRows * kCell, px, sheet, zoom);
  } else {
    return "cannot tell the kind of " + file + " (expected mirran.000 to mirran.011)";
  }
  return ok ? "" : "cannot write " + png_out;
}
