// Area scaling: nearest-neighbour up to a whole multiple, then each output pixel the average of
// what it covers.
#include "host/frame/area_scaler.h"

#include <algorithm>
#include <cmath>

namespace host {

// Scales an indexed image to RGB in two passes, with weight tables worked out once for each axis
// when the scaler is made. A table repeats each source pixel k times, k being the least whole
// multiple that reaches the target, and shares 256 units among the source pixels an output pixel
// covers. Scale applies the column table to each source row, keeps the unrounded sums in rows_,
// then applies the row table to those. The buffers are members that every call overwrites, so
// calls on one scaler must not overlap.
AreaScaler::Axis AreaScaler::axis(int source, int target) {
  const int k = std::max(1, (target + source - 1) / source);
  const double step = static_cast<double>(source) * k / target;  // repeated pixels an output
  Axis axis;
  axis.first.resize(target);
  axis.start.resize(target + 1);
  for (int j = 0; j < target; ++j) {
    const double from = j * step, to = (j + 1) * step;
    const int u0 = static_cast<int>(from);
    // The cap keeps a rounding error in the last pixel's end from reaching past the source.
    const int u1 = std::min(source * k, static_cast<int>(std::ceil(to)));
    axis.first[j] = u0 / k;
    axis.start[j] = static_cast<int>(axis.weights.size());
    // Rounded as running totals, so that the weights of an output pixel add up to exactly 256.
    double covered = 0;
    int given = 0;
    for (int u = u0; u < u1; ++u) {
      const double cover = std::min(to, u + 1.0) - std::max(from, static_cast<double>(u));
      if (cover <= 0) continue;
      // Repeats of one source pixel share a weight. From 2 pixels to 3, k is 2 and step 4/3:
      // output 0 gives all 256 to source 0, output 1 gives 128 each to sources 0 and 1.
      const std::size_t s = static_cast<std::size_t>(u / k - axis.first[j]);
      covered += cover / step;
      const int total = static_cast<int>(std::lround(256 * std::min(covered, 1.0)));
      if (axis.weights.size() <= axis.start[j] + s) axis.weights.resize(axis.start[j] + s + 1, 0);
      axis.weights[axis.start[j] + s] =
          static_cast<std::uint16_t>(axis.weights[axis.start[j] + s] + total - given);
      given = total;
    }
  }
  axis.start[target] = static_cast<int>(axis.weights.size());
  return axis;
}

AreaScaler::AreaScaler(int source_w, int source_h, int w, int h)
    : source_w_(source_w),
      source_h_(source_h),
      w_(w),
      h_(h),
      across_(axis(source_w, w)),
      down_(axis(source_h, h)),
      rows_(static_cast<std::size_t>(source_h) * w * 3) {}

void AreaScaler::Scale(const std::uint8_t* indices, const std::uint8_t* colours, std::uint8_t* out,
                       std::size_t stride) {
  // Across first, one source row at a time, in units of 1/256; then down.
  const std::size_t row_values = static_cast<std::size_t>(w_) * 3;
  for (int y = 0; y < source_h_; ++y) {
    const std::uint8_t* line = indices + static_cast<std::size_t>(y) * source_w_;
    std::int32_t* to = rows_.data() + y * row_values;
    for (int j = 0; j < w_; ++j) {
      std::int32_t r = 0, g = 0, b = 0;
      // Shifted so that the running weight index t also picks the source pixel: t = start[j] reads
      // first[j].
      const std::uint8_t* from = line + across_.first[j] - across_.start[j];
      for (int t = across_.start[j]; t < across_.start[j + 1]; ++t) {
        const std::uint8_t* c = colours + 3 * from[t];
        const std::int32_t weight = across_.weights[t];
        r += weight * c[0];
        g += weight * c[1];
        b += weight * c[2];
      }
      to[3 * j] = r;
      to[3 * j + 1] = g;
      to[3 * j + 2] = b;
    }
  }
  sum_.resize(row_values);
  for (int i = 0; i < h_; ++i) {
    // Two weights in 1/256 make units of 1/65536, so starting at half of one rounds the shift by
    // 16 to nearest. White reaches 255 * 65536 + 32768, which fits 32 bits and gives 255.
    std::fill(sum_.begin(), sum_.end(), 32768);
    for (int t = down_.start[i]; t < down_.start[i + 1]; ++t) {
      const std::int32_t* row =
          rows_.data() + static_cast<std::size_t>(down_.first[i] + t - down_.start[i]) * row_values;
      const std::int32_t weight = down_.weights[t];
      for (std::size_t j = 0; j < row_values; ++j)
        sum_[j] += weight * row[j];
    }
    std::uint8_t* line = out + static_cast<std::size_t>(i) * stride;
    for (std::size_t j = 0; j < row_values; ++j)
      line[j] = static_cast<std::uint8_t>(sum_[j] >> 16);
  }
}

void ScaleToRgb(const IndexedImage& image, int w, int h, std::uint8_t* out, std::size_t stride) {
  AreaScaler(image.width, image.height, w, h)
      .Scale(image.pixels.data(), image.rgb.data(), out, stride);
}

}  // namespace host
