// Build-time tool: turns a PSF1 console font of 8 x 16 glyphs (gzip-compressed, as Debian's
// console-setup ships them) into a C++ table of the 256 glyphs of code page 437's ASCII range,
// looked up through the font's Unicode table. Without a font it writes a plain fallback.
//   psf_to_inc FONT.psf.gz OUT.inc
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

namespace {

std::vector<std::uint8_t> read_gzip(const char* path) {
  std::vector<std::uint8_t> data;
  gzFile in = gzopen(path, "rb");
  if (in == nullptr) return data;
  std::uint8_t buffer[4096];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0)
    data.insert(data.end(), buffer, buffer + n);
  gzclose(in);
  return data;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: psf_to_inc FONT.psf.gz OUT.inc\n", stderr);
    return 1;
  }
  std::vector<std::uint8_t> glyphs(256 * 16, 0);
  const std::vector<std::uint8_t> psf = read_gzip(argv[1]);
  const bool usable = psf.size() >= 4 && psf[0] == 0x36 && psf[1] == 0x04 && psf[3] == 16;
  if (usable) {
    const int count = (psf[2] & 1) ? 512 : 256;
    const std::size_t table = 4 + static_cast<std::size_t>(count) * 16;
    std::map<int, int> glyph_of;  // code point -> glyph
    if ((psf[2] & 2) && psf.size() > table) {
      int glyph = 0;
      bool in_sequence = false;
      for (std::size_t i = table; i + 1 < psf.size() && glyph < count; i += 2) {
        const int u = psf[i] | (psf[i + 1] << 8);
        if (u == 0xFFFF) {
          ++glyph;
          in_sequence = false;
        } else if (u == 0xFFFE) {
          in_sequence = true;
        } else if (!in_sequence && !glyph_of.count(u)) {
          glyph_of[u] = glyph;
        }
      }
    }
    for (int c = 32; c < 127; ++c) {
      const auto it = glyph_of.find(c);
      const int g = it != glyph_of.end() ? it->second : c;
      if (table >= 4 + static_cast<std::size_t>(g + 1) * 16) {
        for (int r = 0; r < 16; ++r)
          glyphs[c * 16 + r] = psf[4 + g * 16 + r];
      }
    }
  } else {
    std::fprintf(stderr, "psf_to_inc: no usable console font at %s; text glyphs are plain blocks\n",
                 argv[1]);
    for (int c = 33; c < 127; ++c) {
      for (int r = 3; r < 13; ++r)
        glyphs[c * 16 + r] = 0x7E;
    }
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) return 1;
  std::fputs("// Generated at build time from a console font: 256 glyphs of 16 rows.\n", out);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    std::fprintf(out, "0x%02x,%s", glyphs[i], (i % 16 == 15) ? "\n" : "");
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
