// Sharp scaling on the processor.
#include "host/frame/sharp_scaler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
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

// Four pixels at once, in the compiler's vectors where the machine has them (else a word at a
// time), the products taken in 16-bit lanes: a channel times a weight and its counterpart times
// the rest of 256 stays below 65536.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(16)));

// Four pixels stored; where the machine can, past the caches when streaming: the window's rows are
// read next by the display, not here, and a store that misses the cache would first fetch the
// line it overwrites whole.
inline void store4(std::uint32_t* to, Pixels4 v, bool stream) {
#ifdef __SSE2__
  if (stream && (reinterpret_cast<std::uintptr_t>(to) & 15) == 0) {
    _mm_stream_si128(reinterpret_cast<__m128i*>(to), reinterpret_cast<__m128i>(v));
    return;
  }
#else
  (void)stream;
#endif
  std::memcpy(to, &v, sizeof v);
}

inline Pixels4 times(Pixels4 n, std::uint32_t w) {
  return reinterpret_cast<Pixels4>(reinterpret_cast<Lanes16>(n) * static_cast<std::uint16_t>(w));
}

// mix for four pixels, 0 < w < 256: red and blue a 16-bit lane each, then green and alpha.
inline Pixels4 mix4(Pixels4 a, Pixels4 b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const Pixels4 rb =
      ((times(a & 0xFF00FFu, v) + times(b & 0xFF00FFu, w) + 0x800080u) >> 8) & 0xFF00FFu;
  const Pixels4 g =
      (times((a >> 8) & 0xFF00FFu, v) + times((b >> 8) & 0xFF00FFu, w) + 0x800080u) & 0xFF00u;
  return (a & 0xFF000000u) | rb | g;
}

void mix_rows(std::uint32_t* __restrict to, const std::uint32_t* __restrict a,
              const std::uint32_t* __restrict b, std::uint32_t w, int n, bool stream) {
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    Pixels4 pa, pb;
    std::memcpy(&pa, a + j, sizeof pa);
    std::memcpy(&pb, b + j, sizeof pb);
    store4(to + j, mix4(pa, pb, w), stream);
  }
  for (; j < n; ++j)
    to[j] = mix(a[j], b[j], w);
}

// A row copied to where the display reads it next, streamed as the scaled rows are.
void stream_row(std::uint32_t* __restrict to, const std::uint32_t* __restrict from, int n) {
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    Pixels4 p;
    std::memcpy(&p, from + j, sizeof p);
    store4(to + j, p, true);
  }
  for (; j < n; ++j)
    to[j] = from[j];
}

// The most source pixels across that a row is scaled from in one piece.
constexpr int kMostAcross = 1024;

// Output pixels 0 to n - 1 of a row from its source colours, which hold one more after the
// row's last: pixel j is shown[first[j]] mixed with the one after it by weight[j] / 256 (at a
// weight of 0 the mix gives the first exactly). Each pair is read as one 64-bit word.
void mix_across(const std::uint32_t* shown, const int* first, const std::uint16_t* weight, int n,
                std::uint32_t* out) {
  using Words2 = std::uint64_t __attribute__((vector_size(16)));
  using Weights4 = std::uint16_t __attribute__((vector_size(8)));
  const auto times_lanes = [](Pixels4 x, Lanes16 by) {
    return reinterpret_cast<Pixels4>(reinterpret_cast<Lanes16>(x) * by);
  };
  int j = 0;
  for (; j + 4 <= n; j += 4) {
    std::uint64_t pair[4];
    for (int q = 0; q < 4; ++q)
      std::memcpy(&pair[q], shown + first[j + q], sizeof pair[q]);
    const Pixels4 low = reinterpret_cast<Pixels4>(Words2{pair[0], pair[1]});
    const Pixels4 high = reinterpret_cast<Pixels4>(Words2{pair[2], pair[3]});
    const Pixels4 a = __builtin_shufflevector(low, high, 0, 2, 4, 6);
    const Pixels4 b = __builtin_shufflevector(low, high, 1, 3, 5, 7);
    Weights4 w4;
    std::memcpy(&w4, weight + j, sizeof w4);
    const Lanes16 w = __builtin_shufflevector(w4, w4, 0, 0, 1, 1, 2, 2, 3, 3);
    const Lanes16 v = 256 - w;
    const Pixels4 rb =
        ((times_lanes(a & 0xFF00FFu, v) + times_lanes(b & 0xFF00FFu, w) + 0x800080u) >> 8) &
        0xFF00FFu;
    const Pixels4 g =
        (times_lanes((a >> 8) & 0xFF00FFu, v) + times_lanes((b >> 8) & 0xFF00FFu, w) + 0x800080u) &
        0xFF00u;
    const Pixels4 p = (a & 0xFF000000u) | rb | g;
    std::memcpy(out + j, &p, sizeof p);
  }
  for (; j < n; ++j)
    out[j] =
        weight[j] == 0 ? shown[first[j]] : mix(shown[first[j]], shown[first[j] + 1], weight[j]);
}

void dim_in_place(std::uint32_t* row, std::uint32_t level, int n) {
  for (int j = 0; j < n; ++j)
    row[j] = SharpScaler::Dim(row[j], level);
}

// A row of n source pixels, each K times across, into count rows: four source pixels at a time
// make 4 K output pixels, stored whole into each row.
template <int K>
void spread(const std::uint8_t* line, const std::uint32_t* colours, int n, std::uint32_t* const* to,
            int count, bool stream) {
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const std::uint32_t c[4] = {colours[line[x]], colours[line[x + 1]], colours[line[x + 2]],
                                colours[line[x + 3]]};
    Pixels4 out[K];
    for (int q = 0; q < K; ++q)
      out[q] = Pixels4{c[4 * q / K], c[(4 * q + 1) / K], c[(4 * q + 2) / K], c[(4 * q + 3) / K]};
    for (int r = 0; r < count; ++r) {
      for (int q = 0; q < K; ++q)
        store4(to[r] + x * K + 4 * q, out[q], stream);
    }
  }
  for (; x < n; ++x) {
    for (int r = 0; r < count; ++r)
      std::fill(to[r] + x * K, to[r] + x * K + K, colours[line[x]]);
  }
}

// The same for any whole multiple k.
void spread_row(int k, const std::uint8_t* line, const std::uint32_t* colours, int n,
                std::uint32_t* const* to, int count, bool stream) {
  using Spread =
      void (*)(const std::uint8_t*, const std::uint32_t*, int, std::uint32_t* const*, int, bool);
  constexpr Spread kSpreads[] = {spread<1>, spread<2>, spread<3>, spread<4>, spread<5>, spread<6>};
  if (k >= 1 && k <= 6) return kSpreads[k - 1](line, colours, n, to, count, stream);
  for (int x = 0; x < n; ++x) {
    for (int r = 0; r < count; ++r)
      std::fill(to[r] + x * k, to[r] + x * k + k, colours[line[x]]);
  }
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
    std::uint32_t* const one[1] = {out};
    spread_row(exact_across_, line, colours, source_w_, one, 1, false);
    row_of_[slot] = y;
    return rows_[slot].data();
  }
  // The row's colours once, then each output pixel from one or two of them, four at a time.
  std::uint32_t near[kMostAcross + 1];
  std::vector<std::uint32_t> wide;
  std::uint32_t* shown = near;
  if (source_w_ > kMostAcross) {
    wide.resize(static_cast<std::size_t>(source_w_) + 1);
    shown = wide.data();
  }
  for (int x = 0; x < source_w_; ++x)
    shown[x] = colours[line[x]];
  shown[source_w_] = 0;  // beside the last, which is never mixed with it
  mix_across(shown, across_.first.data(), across_.weight.data(), w_, out);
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
    spread_row(exact_across_, line, colours, source_w_, to, count, true);
    return;
  }
  // The row scaled across once (kept for the mixed rows beside it), then copied whole.
  const std::uint32_t* scaled = row(y, y % 2, indices, colours);
  if (level < 256) {
    thread_local std::vector<std::uint32_t> dimmed;
    dimmed.assign(scaled, scaled + w_);
    dim_in_place(dimmed.data(), level, w_);
    scaled = dimmed.data();
  }
  for (int r = 0; r < count; ++r)
    stream_row(to[r], scaled, w_);
}

void SharpScaler::Scale(const std::uint8_t* indices, const std::uint32_t* colours,
                        std::uint8_t* out, std::ptrdiff_t pitch) {
  row_of_[0] = row_of_[1] = -1;
  const auto level_of = [&](int i) -> std::uint32_t {
    return levels_.empty() ? 256 : levels_[static_cast<std::size_t>(i)];
  };
  const auto row_at = [&](int i) { return reinterpret_cast<std::uint32_t*>(out + i * pitch); };
  // The output is written a few rows ahead of where its pages' addresses are looked up: a row is
  // about a page, and a store that waits for its page's translation holds up the ones after it.
  constexpr int kAhead = 8;
  const auto ahead = [&](int i) {
    if (i + kAhead < h_) __builtin_prefetch(row_at(i + kAhead), 1, 0);
  };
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
             level_of(i) == level) {
        ahead(i);
        to[count++] = row_at(i++);
      }
      write_rows(y, to, count, level, indices, colours);
      continue;
    }
    // Source rows alternate between the two slots, so a row is converted once.
    std::uint32_t* to = row_at(i);
    ahead(i);
    mix_rows(to, row(y, y % 2, indices, colours), row(y + 1, (y + 1) % 2, indices, colours), w, w_,
             level >= 256);
    if (level < 256) dim_in_place(to, level, w_);
    ++i;
  }
#ifdef __SSE2__
  _mm_sfence();  // the streamed rows seen before whatever is done with them next
#endif
}

}  // namespace host
