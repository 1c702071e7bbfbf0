// Sharp scaling on the processor.
#include "host/frame/sharp_scaler.h"

#include <algorithm>
#include <utility>

namespace host {
namespace {

// a and b mixed by w / 256, per 8-bit channel, rounded.
inline std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w + 0x800080) >> 8) & 0xFF00FF;
  const std::uint32_t g = (((a & 0xFF00) * v + (b & 0xFF00) * w + 0x8000) >> 8) & 0xFF00;
  return (a & 0xFF000000) | rb | g;
}

// Apart, with its pointers known not to overlap, so that the compiler vectorises it.
void mix_rows(std::uint32_t* __restrict to, const std::uint32_t* __restrict a,
              const std::uint32_t* __restrict b, std::uint32_t w, int n) {
  for (int j = 0; j < n; ++j)
    to[j] = mix(a[j], b[j], w);
}

void dim_in_place(std::uint32_t* row, std::uint32_t level, int n) {
  for (int j = 0; j < n; ++j)
    row[j] = SharpScaler::Dim(row[j], level);
}

}  // namespace

SharpScaler::Axis SharpScaler::axis(int source, int target) {
  // The whole multiple k; then output pixel j samples the k-times picture at its centre,
  // (j + 1/2) * k * source / target, between the texels u0 and u0 + 1 as bilinear filtering does.
  const std::int64_t k = std::max(1, (target + source - 1) / source), big = k * source;
  Axis axis;
  axis.first.resize(static_cast<std::size_t>(target));
  axis.weight.resize(static_cast<std::size_t>(target));
  for (int j = 0; j < target; ++j) {
    // The texel position minus one half, times 2 * target, is never negative as big >= target.
    const std::int64_t at = (2 * j + 1) * big - target;
    const std::int64_t u0 = std::min(at / (2 * target), big - 1);
    const std::int64_t u1 = std::min(u0 + 1, big - 1);
    const std::int64_t w = ((at - u0 * 2 * target) * 256 + target) / (2 * target);
    const int s0 = static_cast<int>(u0 / k), s1 = static_cast<int>(u1 / k);
    axis.first[static_cast<std::size_t>(j)] = w >= 256 ? s1 : s0;
    axis.weight[static_cast<std::size_t>(j)] =
        s0 == s1 || w >= 256 ? 0 : static_cast<std::uint16_t>(w);
  }
  return axis;
}

SharpScaler::SharpScaler(int source_w, int source_h, int w, int h,
                         std::vector<std::uint16_t> levels)
    : source_w_(source_w),
      source_h_(source_h),
      w_(w),
      h_(h),
      across_(axis(source_w, w)),
      down_(axis(source_h, h)),
      levels_(std::move(levels)) {
  if (w % source_w == 0) exact_across_ = w / source_w;
  if (std::all_of(levels_.begin(), levels_.end(), [](std::uint16_t l) { return l >= 256; }))
    levels_.clear();
  for (auto& r : rows_)
    r.resize(static_cast<std::size_t>(w));
}

const std::uint32_t* SharpScaler::row(int y, int slot, const std::uint8_t* indices,
                                      const std::uint32_t* colours) {
  std::uint32_t* out = rows_[slot].data();
  if (row_of_[slot] == y) return out;
  const std::uint8_t* line = indices + static_cast<std::size_t>(y) * source_w_;
  if (exact_across_ > 0) {
    // A whole multiple across: each source pixel k times.
    for (int x = 0; x < source_w_; ++x, out += exact_across_)
      std::fill(out, out + exact_across_, colours[line[x]]);
    row_of_[slot] = y;
    return rows_[slot].data();
  }
  for (int j = 0; j < w_; ++j) {
    const std::uint32_t a = colours[line[across_.first[j]]];
    const std::uint32_t w = across_.weight[j];
    out[j] = w == 0 ? a : mix(a, colours[line[across_.first[j] + 1]], w);
  }
  row_of_[slot] = y;
  return out;
}

void SharpScaler::write_rows(int y, std::uint32_t* const* to, int count, std::uint32_t level,
                             const std::uint8_t* indices, const std::uint32_t* colours) {
  const std::uint8_t* line = indices + static_cast<std::size_t>(y) * source_w_;
  if (exact_across_ > 0) {
    // Each source pixel k times across each row, its colour darkened once in the table.
    std::uint32_t dimmed[256];
    if (level < 256) {
      for (int c = 0; c < 256; ++c)
        dimmed[c] = Dim(colours[c], level);
      colours = dimmed;
    }
    const int k = exact_across_;
    for (int x = 0; x < source_w_; ++x) {
      const std::uint32_t c = colours[line[x]];
      for (int r = 0; r < count; ++r)
        std::fill(to[r] + x * k, to[r] + x * k + k, c);
    }
    return;
  }
  for (int j = 0; j < w_; ++j) {
    const std::uint32_t a = colours[line[across_.first[j]]];
    const std::uint32_t w = across_.weight[j];
    std::uint32_t c = w == 0 ? a : mix(a, colours[line[across_.first[j] + 1]], w);
    if (level < 256) c = Dim(c, level);
    for (int r = 0; r < count; ++r)
      to[r][j] = c;
  }
}

void SharpScaler::Scale(const std::uint8_t* indices, const std::uint32_t* colours,
                        std::uint8_t* out, std::ptrdiff_t pitch) {
  row_of_[0] = row_of_[1] = -1;
  const auto level_of = [&](int i) -> std::uint32_t {
    return levels_.empty() ? 256 : levels_[static_cast<std::size_t>(i)];
  };
  const auto row_at = [&](int i) { return reinterpret_cast<std::uint32_t*>(out + i * pitch); };
  for (int i = 0; i < h_;) {
    const int y = down_.first[i];
    const std::uint32_t level = level_of(i);
    const std::uint32_t w = down_.weight[i];
    if (w == 0) {
      // The run of output rows that show this source row unmixed at one level, written together
      // straight from the indices.
      constexpr int kMost = 16;
      std::uint32_t* to[kMost];
      int count = 0;
      while (i < h_ && count < kMost && down_.first[i] == y && down_.weight[i] == 0 &&
             level_of(i) == level)
        to[count++] = row_at(i++);
      write_rows(y, to, count, level, indices, colours);
      continue;
    }
    // Source rows alternate between the two slots, so a row is converted once.
    std::uint32_t* to = row_at(i);
    mix_rows(to, row(y, y % 2, indices, colours), row(y + 1, (y + 1) % 2, indices, colours), w, w_);
    if (level < 256) dim_in_place(to, level, w_);
    ++i;
  }
}

}  // namespace host
