// The letterbox rectangle.
#include "player/picture_rect.h"

#include <algorithm>
#include <cstdint>

namespace player {

namespace {

// The width of the picture's shape at a height of h rows, rounded to the nearest pixel.
std::int64_t width_at(std::int64_t h, std::int64_t aw, std::int64_t ah) {
  return (2 * h * aw + ah) / (2 * ah);
}

}  // namespace

Rect PictureRect(int out_w, int out_h, int width, int height, bool square_pixels,
                 bool whole_multiples) {
  Rect rect;
  if (out_w <= 0 || out_h <= 0 || width <= 0 || height <= 0) return rect;
  const std::int64_t aw = square_pixels ? width : 4, ah = square_pixels ? height : 3;
  const std::int64_t ow = out_w, oh = out_h;
  if (whole_multiples) {
    // Rows decide, as scanlines and the eye's sense of sharpness follow them; with square pixels
    // the width is then k * width as well.
    std::int64_t k = oh / height;
    while (k > 0 && width_at(k * height, aw, ah) > ow)
      --k;
    if (k > 0) {
      rect.h = static_cast<int>(k * height);
      rect.w = static_cast<int>(width_at(k * height, aw, ah));
      rect.x = (out_w - rect.w) / 2;
      rect.y = (out_h - rect.h) / 2;
      return rect;
    }
  }
  // The side that fills the output is exact; the other is rounded to the nearest pixel.
  if (ow * ah >= oh * aw) {
    rect.h = out_h;
    rect.w = static_cast<int>(std::clamp<std::int64_t>(width_at(oh, aw, ah), 1, ow));
  } else {
    rect.w = out_w;
    rect.h = static_cast<int>(std::clamp<std::int64_t>((2 * ow * ah + aw) / (2 * aw), 1, oh));
  }
  rect.x = (out_w - rect.w) / 2;
  rect.y = (out_h - rect.h) / 2;
  return rect;
}

int OverlayScale(int out_h) {
  return std::max(1, out_h / 700);
}

int BandHeight(int out_h) {
  const int s = OverlayScale(out_h);
  const int strip = std::clamp(out_h / 4, 128 * s, 256 * s);
  // Chapter names, the strip with its ticks, the frame marks, the bar of the whole run.
  return kGlyphHeight * s + 8 * s + strip + 8 * s + kGlyphHeight * s + 26 * s;
}

int ColumnWidth(int out_h) {
  const int s = OverlayScale(out_h);
  return 34 * kGlyphWidth * s + 16 * s;
}

bool ColumnFits(int out_w, int out_h, Rect picture) {
  return out_w - (picture.x + picture.w) >= ColumnWidth(out_h);
}

Rect PictureRect(int out_w, int out_h, int width, int height, bool square_pixels,
                 bool whole_multiples, Panels panels) {
  const int below = panels.below ? std::min(BandHeight(out_h), out_h / 2) : 0;
  int beside = panels.beside ? ColumnWidth(out_h) : 0;
  // Too narrow: the picture keeps at least half the width, the panels go over it.
  if (out_w - beside < out_w / 2) beside = 0;
  Rect rect =
      PictureRect(out_w - beside, out_h - below, width, height, square_pixels, whole_multiples);
  return rect;
}

}  // namespace player
