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

}  // namespace player
