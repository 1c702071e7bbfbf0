// The example animations and their two encodings.
#include "animation.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace examples {

namespace {

void put_colour(Table6& table, int entry, int r, int g, int b) {
  table[3 * entry] = static_cast<std::uint8_t>(r);
  table[3 * entry + 1] = static_cast<std::uint8_t>(g);
  table[3 * entry + 2] = static_cast<std::uint8_t>(b);
}

// 16-47 a blue ramp (water), 48-79 a red one (fire), 64-95 greys, 200 dark.
Table6 first_table() {
  Table6 t{};
  for (int i = 0; i < 32; ++i) {
    const int v = i < 16 ? 2 * i : 62 - 2 * (i - 16);
    put_colour(t, 16 + i, v / 4, v / 2, 20 + v * 43 / 62);
  }
  for (int i = 0; i < 32; ++i) {
    const int v = i < 16 ? 4 * i : 60 - 4 * (i - 16);
    put_colour(t, 48 + i, 20 + v * 43 / 60, v / 2, v / 8);
  }
  for (int i = 80; i < 96; ++i)
    put_colour(t, i, 10 + i - 80, 10 + i - 80, 12 + i - 80);
  put_colour(t, 200, 4, 4, 8);
  return t;
}

void rotate_up(Table6& t, int first, int last) {
  std::rotate(t.begin() + 3 * first, t.begin() + 3 * last, t.begin() + 3 * (last + 1));
}
void rotate_down(Table6& t, int first, int last) {
  std::rotate(t.begin() + 3 * first, t.begin() + 3 * (first + 1), t.begin() + 3 * (last + 1));
}

// Each component of first..last `levels` levels toward the colour, stopping at it.
void fade_toward(Table6& t, int first, int last, const int colour[3], int levels = 1) {
  for (int i = 3 * first; i < 3 * (last + 1); ++i) {
    const int target = colour[i % 3];
    if (t[i] < target) t[i] = static_cast<std::uint8_t>(std::min(target, t[i] + levels));
    if (t[i] > target) t[i] = static_cast<std::uint8_t>(std::max(target, t[i] - levels));
  }
}

// Bands of the ranges across the picture: 16-47 in the top third, 48-95 below, and a square of
// entry 200 in the middle.
std::vector<std::uint8_t> picture(int width, int height) {
  std::vector<std::uint8_t> p(static_cast<std::size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      int index = 0;
      if (y < height / 3) {
        index = 16 + (x + y) % 32;
      } else if (y < 2 * height / 3) {
        index = 48 + (x + 2 * y) % 32;
      } else {
        index = 64 + (x / 2) % 32;
      }
      if (std::abs(x - width / 2) < width / 10 && std::abs(y - height / 2) < height / 10)
        index = 200;
      p[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(index);
    }
  }
  return p;
}

void put16(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
  out[at] = static_cast<std::uint8_t>(value), out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::size_t at, unsigned value) {
  put16(out, at, value & 0xffff), put16(out, at + 2, value >> 16);
}
std::size_t grow(std::vector<std::uint8_t>& out, std::size_t bytes) {
  const std::size_t at = out.size();
  out.resize(at + bytes, 0);
  return at;
}

std::uint8_t widened(std::uint8_t c) {
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

// Component i (red, green, blue an entry) of frame f's table as the file holds it.
std::uint8_t component(const Animation& a, std::size_t f, int i) {
  const std::uint8_t c = widened(a.tables[f][static_cast<std::size_t>(i)]);
  const bool off = a.eight_bits_from > 0 && f + 1 >= static_cast<std::size_t>(a.eight_bits_from);
  return off && i == 3 * 255 ? static_cast<std::uint8_t>(c ^ 1) : c;
}

int write_to(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

}  // namespace

Animation Make(Change change, int width, int height, int frames, int delay_cs) {
  Animation a;
  a.width = width, a.height = height;
  a.picture = picture(width, height);
  Table6 t = first_table();
  static constexpr int kOrange[3] = {63, 32, 0};
  static constexpr int kWhite[3] = {63, 63, 63};
  static constexpr int kBlack[3] = {0, 0, 0};
  for (int f = 0; f < frames; ++f) {
    if (f > 0) {
      switch (change) {
        case Change::kRotateEveryFrame:
          rotate_up(t, 16, 47);
          break;
        case Change::kRotateEverySecond:
          if (f % 2 == 0) rotate_up(t, 16, 47);
          break;
        case Change::kFadeOneLevel:
          fade_toward(t, 64, 95, kOrange);
          break;
        case Change::kFadeOneLevelToBlack:
          fade_toward(t, 64, 95, kBlack);
          break;
        case Change::kFadeFourLevels:
          fade_toward(t, 64, 95, kOrange, 4);
          break;
        case Change::kFadeFourLevelsToBlack:
          fade_toward(t, 64, 95, kBlack, 4);
          break;
        case Change::kFlash:
          break;
        case Change::kFlashBesideRotation:
          rotate_up(t, 16, 47);
          break;
        case Change::kOpposite:
          rotate_up(t, 16, 47);
          rotate_down(t, 48, 79);
          break;
        case Change::kShowcase:
          rotate_up(t, 16, 47);
          fade_toward(t, 64, 95, kOrange);
          break;
      }
    }
    Table6 shown = t;
    // The showcase's flash: entry 200 white for one frame in 30; the flashes', one in 6.
    const bool flashes = change == Change::kFlash || change == Change::kFlashBesideRotation;
    if ((change == Change::kShowcase && f % 30 == 15) || (flashes && f % 6 == 3)) {
      for (int c = 0; c < 3; ++c)
        shown[3 * 200 + c] = static_cast<std::uint8_t>(kWhite[c]);
    }
    a.tables.push_back(shown);
    a.delays_cs.push_back(delay_cs);
  }
  return a;
}

std::vector<std::uint8_t> EncodeFlc(const Animation& a) {
  std::vector<std::uint8_t> out(128, 0);
  put16(out, 4, 0xAF12);
  put16(out, 6, static_cast<unsigned>(a.tables.size()));
  put16(out, 8, static_cast<unsigned>(a.width));
  put16(out, 10, static_cast<unsigned>(a.height));
  put16(out, 12, 8);  // bits a pixel
  put16(out, 14, 3);  // written properly
  put32(out, 16, static_cast<unsigned>(a.delays_cs.empty() ? 70 : 10 * a.delays_cs[0]));
  put16(out, 38, 1), put16(out, 40, 1);  // square pixels
  put32(out, 80, 128);                   // the first frame
  const std::size_t pixels = a.picture.size();
  for (std::size_t f = 0; f < a.tables.size(); ++f) {
    if (f == 1) put32(out, 84, static_cast<unsigned>(out.size()));  // the second
    const std::size_t frame = grow(out, 16);
    put16(out, frame + 4, 0xF1FA);
    const bool changed = f == 0 || a.tables[f] != a.tables[f - 1] ||
                         f + 1 == static_cast<std::size_t>(a.eight_bits_from);
    put16(out, frame + 6, (changed ? 1u : 0u) + (f == 0 ? 1u : 0u));
    if (changed) {
      const std::size_t chunk = grow(out, 6 + 4 + 768);
      put32(out, chunk, 6 + 4 + 768);
      put16(out, chunk + 4, 4);  // COLOR_256: 8-bit components
      put16(out, chunk + 6, 1);  // one packet: skip 0, all 256 (a count of 0)
      for (int i = 0; i < 768; ++i)
        out[chunk + 10 + i] = component(a, f, i);
    }
    if (f == 0) {
      const std::size_t chunk = grow(out, 6 + pixels + (pixels & 1));
      put32(out, chunk, static_cast<unsigned>(6 + pixels + (pixels & 1)));
      put16(out, chunk + 4, 16);  // FLI_COPY: the indices as they are
      std::memcpy(out.data() + chunk + 6, a.picture.data(), pixels);
    }
    put32(out, frame, static_cast<unsigned>(out.size() - frame));
  }
  put32(out, 0, static_cast<unsigned>(out.size()));
  return out;
}

std::vector<std::uint8_t> EncodeGif(const Animation& a) {
  std::vector<std::uint8_t> out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write_to, &error);
  if (gif == nullptr) throw std::runtime_error(GifErrorString(error));
  EGifSetGifVersion(gif, true);
  bool ok = EGifPutScreenDesc(gif, a.width, a.height, 8, 0, nullptr) == GIF_OK;
  // Loop for ever (the NETSCAPE2.0 application block).
  static const GifByteType kLoop[] = {1, 0, 0};
  ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
       EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
       EGifPutExtensionBlock(gif, 3, kLoop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  for (std::size_t f = 0; ok && f < a.tables.size(); ++f) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = a.delays_cs[f];
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; ++i) {
      map->Colors[i] = {component(a, f, 3 * i), component(a, f, 3 * i + 1),
                        component(a, f, 3 * i + 2)};
    }
    const bool part = f > 0 && a.gif_part[2] > 0;
    const int x0 = part ? a.gif_part[0] : 0, y0 = part ? a.gif_part[1] : 0;
    const int w = part ? a.gif_part[2] : a.width, h = part ? a.gif_part[3] : a.height;
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
             GIF_OK &&
         EGifPutImageDesc(gif, x0, y0, w, h, false, map) == GIF_OK;
    for (int y = y0; ok && y < y0 + h; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * a.width + x0;
      ok = EGifPutLine(gif, const_cast<GifPixelType*>(a.picture.data() + row), w) == GIF_OK;
    }
    GifFreeMapObject(map);
  }
  if (!ok) error = gif->Error;
  int closed = 0;
  if (EGifCloseFile(gif, &closed) != GIF_OK && ok) ok = false, error = closed;
  if (!ok) throw std::runtime_error(GifErrorString(error));
  return out;
}

}  // namespace examples
