// The pictures a video is made of: each frame, as the adapter showed it, scaled to the video's
// size (nearest-neighbour to a whole multiple, then one smooth step down) and turned into planar
// YUV 4:2:0 with the BT.601 matrix in limited range, or into RGB.
#include "host/video/video_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "host/frame/convert.h"
#include "host/frame/frame_image.h"

// The picture's loops built twice, for AVX2 and for the baseline, the one this CPU runs chosen as
// the program starts: integer arithmetic, the same bytes either way.
#if defined(__x86_64__)
#define QB_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QB_VECTOR_CLONES
#endif
// The loops' lambdas inlined, and so built for each target of the function they are in.
#define QB_INLINE __attribute__((always_inline))

namespace host {

namespace {

// BT.601 with limited range, in units of 1/256: luma 16 to 235, colour differences 16 to 240.
int luma_of(const std::uint8_t* c) {
  return (16 << 8) + ((16829 * c[0] + 33039 * c[1] + 6416 * c[2] + 128) >> 8);
}
int blue_of(const std::uint8_t* c) {
  return (128 << 8) + ((-9714 * c[0] - 19071 * c[1] + 28785 * c[2] + 128) >> 8);
}
int red_of(const std::uint8_t* c) {
  return (128 << 8) + ((28785 * c[0] - 24103 * c[1] - 4682 * c[2] + 128) >> 8);
}

// RGB to planar YUV 4:2:0, each chroma sample the mean of a 2 x 2 block.
void rgb_to_yuv(const std::uint8_t* rgb, int w, int h, std::uint8_t* out) {
  std::uint8_t* u_plane = out + static_cast<std::size_t>(w) * h;
  std::uint8_t* v_plane = u_plane + static_cast<std::size_t>(w / 2) * (h / 2);
  for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i)
    out[i] = static_cast<std::uint8_t>((luma_of(rgb + 3 * i) + 128) >> 8);
  for (int y = 0; y < h / 2; ++y) {
    for (int x = 0; x < w / 2; ++x) {
      int u = 0, v = 0;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const std::uint8_t* c = rgb + (static_cast<std::size_t>(2 * y + dy) * w + 2 * x + dx) * 3;
          u += blue_of(c);
          v += red_of(c);
        }
      }
      const std::size_t at = static_cast<std::size_t>(y) * (w / 2) + x;
      u_plane[at] = static_cast<std::uint8_t>((u + 512) >> 10);
      v_plane[at] = static_cast<std::uint8_t>((v + 512) >> 10);
    }
  }
}

}  // namespace

namespace {
// 720 x 400 is wider than 320 x 200: with square pixels it takes the full width, with black above
// and below.
int text_height(const VideoLayout& layout, bool square_pixels) {
  if (!square_pixels) return layout.out_h;
  return static_cast<int>((std::int64_t{layout.out_w} * vga::kTextHeight + vga::kTextWidth / 2) /
                          vga::kTextWidth);
}
}  // namespace

VideoPicture::VideoPicture(const VideoLayout& layout, bool square_pixels, PipeFormat format)
    : layout_(layout),
      format_(format),
      square_pixels_(square_pixels),
      text_top_((layout.out_h - text_height(layout, square_pixels)) / 2),
      text_scaler_(vga::kTextWidth, vga::kTextHeight, layout.out_w,
                   text_height(layout, square_pixels)) {
  const int w = layout.out_w, h = layout.out_h;
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  size_ = format == PipeFormat::kYuv420 ? pixels + pixels / 2 : 3 * pixels;
  // The picture's width is the grid's, an exact multiple of 320: the source pixels under the two
  // columns of each chroma sample.
  const int kx = layout.grid_w / vga::kScreenWidth;
  chroma_left_.resize(w / 2);
  chroma_right_.resize(w / 2);
  for (int x = 0; x < w / 2; ++x) {
    chroma_left_[x] = 2 * x / kx;
    chroma_right_[x] = (2 * x + 1) / kx;
  }
  // The grid is less than twice the picture's height, and repeats each source row at least
  // twice when it is taller than the picture: a row of the picture covers at most two source rows.
  const AreaScaler::Axis down = AreaScaler::axis(vga::kScreenHeight, h);
  taps_.resize(h);
  for (int i = 0; i < h; ++i) {
    Taps& t = taps_[i];
    t.a = down.first[i];
    t.b = t.a;
    if (down.start[i + 1] - down.start[i] > 1) {
      t.b = std::min(t.a + 1, vga::kScreenHeight - 1);
      t.b_weight = down.weights[down.start[i] + 1];
      if (t.b_weight == 0) t.b = t.a;
      if (t.b_weight == 256) t.a = t.b, t.b_weight = 0;
    }
  }
  chroma_taps_.resize(h / 2);
  for (int j = 0; j < h / 2; ++j) {
    ChromaTaps& c = chroma_taps_[j];
    const auto add = [&c](int row, int weight) {
      if (weight == 0) return;
      for (int k = 0; k < c.count; ++k) {
        if (c.rows[k] == row) {
          c.weights[k] += weight;
          return;
        }
      }
      c.rows[c.count] = row;
      c.weights[c.count++] = weight;
    };
    for (const Taps& t : {taps_[2 * j], taps_[2 * j + 1]}) {
      add(t.a, 256 - t.b_weight);
      add(t.b, t.b_weight);
    }
  }
  if (format == PipeFormat::kYuv420) {
    canvas_.resize(3 * pixels);
  } else {
    rgb_rows_.resize(3 * vga::kScreenBytes);
  }
}

namespace {

// Each byte of a source row n times, at the picture's width: the nearest-neighbour step across.
// Inlined into the picture's loops, so that it is built for each of their targets; the usual
// widths have their own loops, which the compiler turns into shuffles.
template <int n>
[[gnu::always_inline]] inline void widen(const std::uint8_t* __restrict from,
                                         std::uint8_t* __restrict to, int count) {
  for (int s = 0; s < count; ++s) {
    for (int k = 0; k < n; ++k)
      to[n * s + k] = from[s];
  }
}

[[gnu::always_inline]] inline void widen(const std::uint8_t* __restrict from,
                                         std::uint8_t* __restrict to, int count, int n) {
  switch (n) {
    case 1:
      std::memcpy(to, from, static_cast<std::size_t>(count));
      return;
    case 2:
      return widen<2>(from, to, count);
    case 3:
      return widen<3>(from, to, count);
    case 4:
      return widen<4>(from, to, count);
    default:
      for (int s = 0; s < count; ++s)
        std::memset(to + n * s, from[s], static_cast<std::size_t>(n));
  }
}

// One row of the picture at the source's width: row a, or rows a and b mixed by wa and wb out of
// 256, rounded to 8 bits.
void mix_luma(const std::uint16_t* __restrict a, const std::uint16_t* __restrict b,
              std::uint32_t wa, std::uint32_t wb, std::uint8_t* __restrict out) {
  for (int s = 0; s < vga::kScreenWidth; ++s)
    out[s] = static_cast<std::uint8_t>((a[s] * wa + b[s] * wb + 32768) >> 16);
}

}  // namespace

QB_VECTOR_CLONES void VideoPicture::graphics_yuv(const std::uint8_t* pixels,
                                                 const std::uint8_t* colours) {
  // Of each colour: luma, and the blue and red differences in the low and high halves of a word,
  // all in units of 1/256 (each fits 16 bits: 16 to 240 times 256).
  std::uint16_t luma[256];
  std::uint32_t blue_red[256];
  for (int i = 0; i < 256; ++i) {
    luma[i] = static_cast<std::uint16_t>(luma_of(colours + 3 * i));
    blue_red[i] = static_cast<std::uint32_t>(blue_of(colours + 3 * i)) |
                  static_cast<std::uint32_t>(red_of(colours + 3 * i)) << 16;
  }
  constexpr int sw = vga::kScreenWidth;
  const int w = layout_.out_w, h = layout_.out_h, cw = w / 2, kx = w / sw;
  // The source rows in use, through the colour table, and their luma rounded. The picture goes
  // down the source rows in order and a chroma row reaches at most three of them, so four kept by
  // row number mod 4 are each worked out once, and stay in the first-level cache while the
  // picture is written.
  struct SourceRow {
    int row = -1;
    std::uint16_t luma[sw];
    std::uint8_t luma_byte[sw];
    std::uint32_t blue_red[sw];
  };
  SourceRow rows[4];
  const auto source_row = [&](int r) QB_INLINE -> const SourceRow& {
    SourceRow& row = rows[r & 3];
    if (row.row == r) return row;
    row.row = r;
    const std::uint8_t* __restrict from = pixels + static_cast<std::size_t>(r) * sw;
    std::uint16_t* __restrict row_luma = row.luma;
    std::uint32_t* __restrict row_blue_red = row.blue_red;
    for (int s = 0; s < sw; ++s) {
      row_luma[s] = luma[from[s]];
      row_blue_red[s] = blue_red[from[s]];
    }
    std::uint8_t* __restrict row_byte = row.luma_byte;
    for (int s = 0; s < sw; ++s)
      row_byte[s] = static_cast<std::uint8_t>((row_luma[s] + 128) >> 8);
    return row;
  };
  // A row of the picture: one or two source rows mixed at the source's width, then widened.
  std::uint8_t* y_plane = out_;
  std::uint8_t mixed[sw];
  const auto luma_row = [&](int i) QB_INLINE {
    const Taps& t = taps_[i];
    std::uint8_t* out = y_plane + static_cast<std::size_t>(i) * w;
    if (i > 0 && t.b_weight == 0 && taps_[i - 1].b_weight == 0 && taps_[i - 1].a == t.a) {
      std::memcpy(out, out - w, static_cast<std::size_t>(w));  // the row above again
      return;
    }
    const std::uint8_t* row = source_row(t.a).luma_byte;
    if (t.b_weight != 0) {
      const auto wb = static_cast<std::uint32_t>(t.b_weight);
      mix_luma(source_row(t.a).luma, source_row(t.b).luma, 256 - wb, wb, mixed);
      row = mixed;
    }
    widen(row, out, sw, kx);
  };
  // Each chroma sample is the mean of a 2 x 2 block of the picture: two rows of the picture, each
  // of one or two source rows, mixed at the source's width, then the two source pixels under the
  // sample's two columns.
  std::uint8_t* u_plane = y_plane + static_cast<std::size_t>(w) * h;
  std::uint8_t* v_plane = u_plane + static_cast<std::size_t>(cw) * (h / 2);
  const int* __restrict left = chroma_left_.data();
  const int* __restrict right = chroma_right_.data();
  std::int32_t blue_sum[sw], red_sum[sw];
  const auto chroma_plane_row = [&](const std::int32_t* __restrict sum,
                                    std::uint8_t* __restrict out) QB_INLINE {
    if (kx % 2 == 0) {
      // Both columns of a sample over the same source pixel.
      for (int s = 0; s < sw; ++s)
        mixed[s] = static_cast<std::uint8_t>((2 * sum[s] + (1 << 17)) >> 18);
      widen(mixed, out, sw, kx / 2);
    } else if (kx == 3) {
      // Two source pixels under three samples: the first, both, the second.
      for (int m = 0; m < sw / 2; ++m) {
        const std::int32_t a = sum[2 * m], b = sum[2 * m + 1];
        out[3 * m] = static_cast<std::uint8_t>((2 * a + (1 << 17)) >> 18);
        out[3 * m + 1] = static_cast<std::uint8_t>((a + b + (1 << 17)) >> 18);
        out[3 * m + 2] = static_cast<std::uint8_t>((2 * b + (1 << 17)) >> 18);
      }
    } else {
      for (int x = 0; x < cw; ++x)
        out[x] = static_cast<std::uint8_t>((sum[left[x]] + sum[right[x]] + (1 << 17)) >> 18);
    }
  };
  // Two rows of the picture, then the chroma row under them, while their source rows are kept:
  // the sums of their blue and red differences at the source's width, each distinct source row
  // once with its weight (exact in 32 bits: 512 times 61440 at most).
  const auto blue = [](std::uint32_t c) QB_INLINE { return static_cast<std::int32_t>(c & 0xFFFF); };
  const auto red = [](std::uint32_t c) QB_INLINE { return static_cast<std::int32_t>(c >> 16); };
  for (int j = 0; j < h / 2; ++j) {
    luma_row(2 * j);
    luma_row(2 * j + 1);
    const ChromaTaps& c = chroma_taps_[j];
    const std::uint32_t* __restrict r0 = source_row(c.rows[0]).blue_red;
    const std::int32_t w0 = c.weights[0];
    if (c.count == 1) {
      for (int s = 0; s < sw; ++s) {
        blue_sum[s] = blue(r0[s]) * w0;
        red_sum[s] = red(r0[s]) * w0;
      }
    } else {
      const std::uint32_t* __restrict r1 = source_row(c.rows[1]).blue_red;
      const std::int32_t w1 = c.weights[1];
      for (int s = 0; s < sw; ++s) {
        blue_sum[s] = blue(r0[s]) * w0 + blue(r1[s]) * w1;
        red_sum[s] = red(r0[s]) * w0 + red(r1[s]) * w1;
      }
      for (int k = 2; k < c.count; ++k) {
        const std::uint32_t* __restrict r = source_row(c.rows[k]).blue_red;
        const std::int32_t weight = c.weights[k];
        for (int s = 0; s < sw; ++s) {
          blue_sum[s] += blue(r[s]) * weight;
          red_sum[s] += red(r[s]) * weight;
        }
      }
    }
    chroma_plane_row(blue_sum, u_plane + static_cast<std::size_t>(j) * cw);
    chroma_plane_row(red_sum, v_plane + static_cast<std::size_t>(j) * cw);
  }
  if (h % 2 != 0) luma_row(h - 1);
}

QB_VECTOR_CLONES void VideoPicture::graphics_rgb(const std::uint8_t* pixels,
                                                 const std::uint8_t* colours) {
  constexpr int sw = vga::kScreenWidth;
  const int w = layout_.out_w, h = layout_.out_h, kx = w / sw;
  const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
  std::uint8_t* __restrict rgb_rows = rgb_rows_.data();
  for (int i = 0; i < vga::kScreenBytes; ++i)
    std::memcpy(rgb_rows + 3 * i, colours + 3 * pixels[i], 3);
  std::uint8_t mixed[3 * sw];
  for (int i = 0; i < h; ++i) {
    const Taps& t = taps_[i];
    std::uint8_t* __restrict out = out_ + i * row_bytes;
    const std::uint8_t* __restrict a = rgb_rows + static_cast<std::size_t>(t.a) * 3 * sw;
    const std::uint8_t* row = a;
    if (t.b_weight != 0) {
      const std::uint8_t* __restrict b = rgb_rows + static_cast<std::size_t>(t.b) * 3 * sw;
      const int wb = t.b_weight, wa = 256 - wb;
      for (int x = 0; x < 3 * sw; ++x)
        mixed[x] = static_cast<std::uint8_t>((a[x] * wa + b[x] * wb + 128) >> 8);
      row = mixed;
    }
    for (int s = 0; s < sw; ++s) {
      for (int k = 0; k < kx; ++k)
        std::memcpy(out + 3 * (kx * s + k), row + 3 * s, 3);
    }
  }
}

void VideoPicture::text(const vga::FrameView& frame, const std::uint8_t* colours) {
  text_indices_.resize(static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight);
  RenderTextIndices(frame, text_indices_.data());
  const int w = layout_.out_w, h = layout_.out_h;
  std::uint8_t* rgb = format_ == PipeFormat::kRgb24 ? out_ : canvas_.data();
  if (square_pixels_) std::memset(rgb, 0, static_cast<std::size_t>(w) * h * 3);
  text_scaler_.Scale(text_indices_.data(), colours,
                     rgb + static_cast<std::size_t>(text_top_) * w * 3,
                     static_cast<std::size_t>(w) * 3);
  if (format_ == PipeFormat::kYuv420) rgb_to_yuv(canvas_.data(), w, h, out_);
}

// After the picture's loops: a function built for several targets is defined before its first
// call.
void VideoPicture::Render(const vga::FrameView& frame, std::uint8_t* out) {
  out_ = out;
  std::uint8_t colours[768];
  for (int i = 0; i < 768; ++i)
    colours[i] = Expand6To8(frame.dac[i]);
  if (frame.mode != vga::kModeGraphics) {
    text(frame, colours);
  } else if (format_ == PipeFormat::kYuv420) {
    graphics_yuv(frame.pixels, colours);
  } else {
    graphics_rgb(frame.pixels, colours);
  }
}

}  // namespace host
