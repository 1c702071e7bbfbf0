// The pictures a video is made of: each frame, as the adapter showed it, scaled to the video's
// size (nearest-neighbour to a whole multiple, then one smooth step down) and turned into planar
// YUV 4:2:0 with the BT.601 matrix in limited range, or into RGB.
#include "host/video/video_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/frame/convert.h"
#include "host/frame/frame_image.h"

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
  bytes_.resize(format == PipeFormat::kYuv420 ? pixels + pixels / 2 : 3 * pixels);
  // The picture's width is the grid's, an exact multiple of 320.
  const int kx = layout.grid_w / vga::kScreenWidth;
  columns_.resize(w);
  for (int x = 0; x < w; ++x)
    columns_[x] = x / kx;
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
  const std::size_t rows = vga::kScreenHeight;
  if (format == PipeFormat::kYuv420) {
    luma_rows_.resize(rows * w);
    luma_bytes_.resize(rows * w);
    blue_rows_.resize(rows * w / 2);
    red_rows_.resize(rows * w / 2);
    blue_bytes_.resize(rows * w / 2);
    red_bytes_.resize(rows * w / 2);
    canvas_.resize(3 * pixels);
  } else {
    rgb_rows_.resize(rows * w * 3);
  }
}

const std::vector<std::uint8_t>& VideoPicture::Render(const vga::FrameView& frame) {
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
  return bytes_;
}

void VideoPicture::graphics_yuv(const std::uint8_t* pixels, const std::uint8_t* colours) {
  std::uint16_t luma[256];
  std::int32_t blue[256], red[256];
  for (int i = 0; i < 256; ++i) {
    luma[i] = static_cast<std::uint16_t>(luma_of(colours + 3 * i));
    blue[i] = blue_of(colours + 3 * i);
    red[i] = red_of(colours + 3 * i);
  }
  const int w = layout_.out_w, h = layout_.out_h, cw = w / 2;
  for (int r = 0; r < vga::kScreenHeight; ++r) {
    const std::uint8_t* source = pixels + r * vga::kScreenWidth;
    const std::size_t at = static_cast<std::size_t>(r) * w, half = at / 2;
    for (int x = 0; x < w; ++x) {
      const std::uint16_t l = luma[source[columns_[x]]];
      luma_rows_[at + x] = l;
      luma_bytes_[at + x] = static_cast<std::uint8_t>((l + 128) >> 8);
    }
    for (int x = 0; x < cw; ++x) {
      const std::uint8_t p0 = source[columns_[2 * x]], p1 = source[columns_[2 * x + 1]];
      const std::int32_t u = blue[p0] + blue[p1], v = red[p0] + red[p1];
      blue_rows_[half + x] = u;
      red_rows_[half + x] = v;
      blue_bytes_[half + x] = static_cast<std::uint8_t>((u + 256) >> 9);
      red_bytes_[half + x] = static_cast<std::uint8_t>((v + 256) >> 9);
    }
  }
  std::uint8_t* y_plane = bytes_.data();
  for (int i = 0; i < h; ++i) {
    const Taps& t = taps_[i];
    std::uint8_t* out = y_plane + static_cast<std::size_t>(i) * w;
    if (t.b_weight == 0) {
      std::memcpy(out, luma_bytes_.data() + static_cast<std::size_t>(t.a) * w, w);
      continue;
    }
    const std::uint16_t* a = luma_rows_.data() + static_cast<std::size_t>(t.a) * w;
    const std::uint16_t* b = luma_rows_.data() + static_cast<std::size_t>(t.b) * w;
    const std::uint32_t wb = static_cast<std::uint32_t>(t.b_weight), wa = 256 - wb;
    for (int x = 0; x < w; ++x)
      out[x] = static_cast<std::uint8_t>((a[x] * wa + b[x] * wb + 32768) >> 16);
  }
  // Each chroma sample is the mean of a 2 x 2 block of the picture: two pixels of two rows.
  std::uint8_t* u_plane = y_plane + static_cast<std::size_t>(w) * h;
  std::uint8_t* v_plane = u_plane + static_cast<std::size_t>(cw) * (h / 2);
  for (int j = 0; j < h / 2; ++j) {
    const Taps& t0 = taps_[2 * j];
    const Taps& t1 = taps_[2 * j + 1];
    std::uint8_t* u = u_plane + static_cast<std::size_t>(j) * cw;
    std::uint8_t* v = v_plane + static_cast<std::size_t>(j) * cw;
    if (t0.b_weight == 0 && t1.b_weight == 0 && t0.a == t1.a) {
      std::memcpy(u, blue_bytes_.data() + static_cast<std::size_t>(t0.a) * cw, cw);
      std::memcpy(v, red_bytes_.data() + static_cast<std::size_t>(t0.a) * cw, cw);
      continue;
    }
    const std::int32_t wb0 = t0.b_weight, wa0 = 256 - wb0;
    const std::int32_t wb1 = t1.b_weight, wa1 = 256 - wb1;
    const auto mix = [&](const std::vector<std::int32_t>& rows, std::uint8_t* out) {
      const std::int32_t* a0 = rows.data() + static_cast<std::size_t>(t0.a) * cw;
      const std::int32_t* b0 = rows.data() + static_cast<std::size_t>(t0.b) * cw;
      const std::int32_t* a1 = rows.data() + static_cast<std::size_t>(t1.a) * cw;
      const std::int32_t* b1 = rows.data() + static_cast<std::size_t>(t1.b) * cw;
      for (int x = 0; x < cw; ++x) {
        const std::int32_t sum = a0[x] * wa0 + b0[x] * wb0 + a1[x] * wa1 + b1[x] * wb1;
        out[x] = static_cast<std::uint8_t>((sum + (1 << 17)) >> 18);
      }
    };
    mix(blue_rows_, u);
    mix(red_rows_, v);
  }
}

void VideoPicture::graphics_rgb(const std::uint8_t* pixels, const std::uint8_t* colours) {
  const int w = layout_.out_w, h = layout_.out_h;
  const std::size_t row_bytes = static_cast<std::size_t>(w) * 3;
  for (int r = 0; r < vga::kScreenHeight; ++r) {
    const std::uint8_t* source = pixels + r * vga::kScreenWidth;
    std::uint8_t* to = rgb_rows_.data() + r * row_bytes;
    for (int x = 0; x < w; ++x)
      std::memcpy(to + 3 * x, colours + 3 * source[columns_[x]], 3);
  }
  for (int i = 0; i < h; ++i) {
    const Taps& t = taps_[i];
    std::uint8_t* out = bytes_.data() + i * row_bytes;
    const std::uint8_t* a = rgb_rows_.data() + t.a * row_bytes;
    if (t.b_weight == 0) {
      std::memcpy(out, a, row_bytes);
      continue;
    }
    const std::uint8_t* b = rgb_rows_.data() + t.b * row_bytes;
    const int wb = t.b_weight, wa = 256 - wb;
    for (std::size_t x = 0; x < row_bytes; ++x)
      out[x] = static_cast<std::uint8_t>((a[x] * wa + b[x] * wb + 128) >> 8);
  }
}

void VideoPicture::text(const vga::FrameView& frame, const std::uint8_t* colours) {
  text_indices_.resize(static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight);
  RenderTextIndices(frame, text_indices_.data());
  const int w = layout_.out_w, h = layout_.out_h;
  std::uint8_t* rgb = format_ == PipeFormat::kRgb24 ? bytes_.data() : canvas_.data();
  if (square_pixels_) std::memset(rgb, 0, static_cast<std::size_t>(w) * h * 3);
  text_scaler_.Scale(text_indices_.data(), colours,
                     rgb + static_cast<std::size_t>(text_top_) * w * 3,
                     static_cast<std::size_t>(w) * 3);
  if (format_ == PipeFormat::kYuv420) rgb_to_yuv(canvas_.data(), w, h, bytes_.data());
}

}  // namespace host
