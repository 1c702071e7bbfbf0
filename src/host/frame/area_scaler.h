// Scaling indexed images to RGB: the video's text screen, the contact sheet's cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/frame/frame_image.h"

namespace host {

// Scales indexed images of one size to 8-bit RGB of another, whatever the two shapes:
// nearest-neighbour to the whole multiple at or above the target size, then averaged down over the
// area of each output pixel, so that when it shrinks by less than half it blends no more than two
// of the image's pixels into one.
class AreaScaler {
 public:
  // Along one axis: output pixel j mixes source pixels first[j] onwards with the weights
  // weights[start[j]] to weights[start[j + 1] - 1], which add up to 256.
  struct Axis {
    std::vector<int> first, start;
    std::vector<std::uint16_t> weights;
  };
  static Axis axis(int source, int target);

  AreaScaler(int source_w, int source_h, int w, int h);
  // indices: source_w x source_h; colours: 256 RGB entries; out: h rows of stride bytes.
  void Scale(const std::uint8_t* indices, const std::uint8_t* colours, std::uint8_t* out,
             std::size_t stride);

 private:
  int source_w_, source_h_, w_, h_;
  Axis across_, down_;
  std::vector<std::int32_t> rows_, sum_;
};

// One image scaled so, for the contact sheet.
void ScaleToRgb(const IndexedImage& image, int w, int h, std::uint8_t* out, std::size_t stride);

}  // namespace host
