// The recorder. The output path of every frame of the range, in order:
//
//   the adapter's snapshot at a retrace: the 8-bit page and its colour table, 6-bit components
//     shown as (c << 2) | (c >> 4)
//   → the 320 x 200 mode: nearest-neighbour to the grid, the smallest whole multiple of 320 x 200
//     at or above the video's size (960 x 800 for 960 x 720), which is the video's width; then one
//     smooth step down to the video's height, each row of the picture the average of what it
//     covers, so that no row mixes more than two source rows and most are plain copies
//   → or the text screen, rendered to 720 x 400 indices by vga::RenderText: nearest-neighbour to
//     its own whole multiple and averaged down over each pixel's area, into the whole picture
//     (a monitor showed it 4:3 too) or, with square pixels, in its own shape between black bars
//   → YUV 4:2:0 with the BT.601 matrix in limited range (.mp4, .webm), or RGB (.mkv, .gif): a
//     rawvideo frame of the video's size, written to a pipe on ffmpeg's standard input, which is
//     tagged as exactly 125875/1796 frames a second
//   → ffmpeg encodes, nothing more: .mp4 H.264 (libx264) with the index at the front for playing
//     while it downloads; .webm VP9; .mkv lossless H.264 in RGB; .gif resampled to 50 frames a
//     second (2/100 s each) with a palette of its own for every frame.
//
// ffmpeg takes pal8 rawvideo (the indices, then 256 BGRA entries) too, but its scaler then turns
// every pixel of the grid through the palette at full size; here each colour of the table is
// converted once and each of the 200 rows once, and most rows of the picture are copies, which
// takes about a third of the time and leaves the cores to the encoder.
//
// ffmpeg is started with posix_spawnp, its arguments as a list, in a process group of its own:
// Ctrl+C on the terminal reaches only us, the clock ends the demo at the next retrace, and we close
// ffmpeg's input between two frames and wait for it to finish the file, whatever the way out. Its
// standard error goes to a temporary file, whose last line names the cause when it stops early.
// SIGPIPE is ignored, so that a write to an ffmpeg that has gone fails instead.
#include "host/recorder.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "host/convert.h"
#include "host/frame_image.h"

extern char** environ;

namespace host {
namespace {

std::string lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::string size_text(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

void CheckWritable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  if (fs::is_directory(file, ec)) throw HostError{"cannot write " + path + ": it is a directory"};
  if (fs::exists(file, ec)) {
    if (::access(path.c_str(), W_OK) != 0) {
      throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
    }
    return;
  }
  const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::is_directory(dir, ec)) {
    throw HostError{"cannot write " + path + ": no directory " + dir.string()};
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    throw HostError{"cannot write " + path + ": " + std::strerror(errno)};
  }
}

std::optional<VideoFormat> VideoFormatOf(const std::string& path) {
  const std::string ext = lower(std::filesystem::path(path).extension().string());
  if (ext == ".mp4") return VideoFormat::kMp4;
  if (ext == ".webm") return VideoFormat::kWebm;
  if (ext == ".mkv") return VideoFormat::kMkv;
  if (ext == ".gif") return VideoFormat::kGif;
  return std::nullopt;
}

VideoLayout LayoutFor(VideoFormat format, int scale, bool square_pixels) {
  const int n = scale > 0 ? scale : format == VideoFormat::kGif ? 1 : 3;
  VideoLayout layout;
  layout.out_w = vga::kScreenWidth * n;
  layout.out_h = (square_pixels ? vga::kScreenHeight : 240) * n;
  const int kx = (layout.out_w + vga::kScreenWidth - 1) / vga::kScreenWidth;
  const int ky = (layout.out_h + vga::kScreenHeight - 1) / vga::kScreenHeight;
  layout.grid_w = vga::kScreenWidth * kx;
  layout.grid_h = vga::kScreenHeight * ky;
  return layout;
}

PipeFormat PipeFormatOf(VideoFormat format) {
  return format == VideoFormat::kMp4 || format == VideoFormat::kWebm ? PipeFormat::kYuv420
                                                                     : PipeFormat::kRgb24;
}

std::vector<std::string> FfmpegArguments(VideoFormat format, const VideoLayout& layout,
                                         const std::string& path) {
  const std::string rate = std::to_string(vga::kRefreshHz) + "/" + std::to_string(vga::kRefreshPer);
  const bool yuv = PipeFormatOf(format) == PipeFormat::kYuv420;
  std::vector<std::string> args = {"ffmpeg",
                                   "-hide_banner",
                                   "-nostdin",
                                   "-nostats",
                                   "-loglevel",
                                   "error",
                                   "-f",
                                   "rawvideo",
                                   "-pixel_format",
                                   yuv ? "yuv420p" : "rgb24",
                                   "-video_size",
                                   size_text(layout.out_w, layout.out_h),
                                   "-framerate",
                                   rate};
  if (yuv) {
    args.insert(args.end(), {"-colorspace", "smpte170m", "-color_range", "tv"});
  }
  args.insert(args.end(), {"-i", "pipe:0"});
  // The matrix the picture was made with, and sRGB's primaries and curve (those of BT.709).
  const std::vector<std::string> yuv_tags = {
      "-colorspace",      "smpte170m", "-color_range", "tv",
      "-color_primaries", "bt709",     "-color_trc",   "bt709"};
  switch (format) {
    case VideoFormat::kMp4:
      args.insert(args.end(),
                  {"-r", rate, "-c:v", "libx264", "-preset", "superfast", "-crf", "22", "-maxrate",
                   "12M", "-bufsize", "24M", "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
      args.insert(args.end(), yuv_tags.begin(), yuv_tags.end());
      args.insert(args.end(), {"-f", "mp4"});
      break;
    case VideoFormat::kWebm:
      args.insert(args.end(), {"-r",       rate,        "-c:v", "libvpx-vp9", "-deadline",
                               "realtime", "-cpu-used", "8",    "-row-mt",    "1",
                               "-crf",     "30",        "-b:v", "6M",         "-maxrate",
                               "8M",       "-bufsize",  "16M",  "-pix_fmt",   "yuv420p"});
      args.insert(args.end(), yuv_tags.begin(), yuv_tags.end());
      args.insert(args.end(), {"-f", "webm"});
      break;
    case VideoFormat::kMkv:
      args.insert(args.end(), {"-r", rate, "-c:v", "libx264rgb", "-qp", "0", "-preset", "ultrafast",
                               "-f", "matroska"});
      break;
    case VideoFormat::kGif:
      args.insert(args.end(),
                  {"-vf",
                   "fps=" + std::to_string(kGifFramesPerSecond) +
                       ",split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                       "[b][p]paletteuse=new=1:dither=none",
                   "-loop", "0", "-f", "gif"});
      break;
  }
  args.insert(args.end(), {"-y", path});
  return args;
}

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

AreaScaler::Axis AreaScaler::axis(int source, int target) {
  const int k = std::max(1, (target + source - 1) / source);
  const double step = static_cast<double>(source) * k / target;  // repeated pixels an output
  Axis axis;
  axis.first.resize(target);
  axis.start.resize(target + 1);
  for (int j = 0; j < target; ++j) {
    const double from = j * step, to = (j + 1) * step;
    const int u0 = static_cast<int>(from);
    const int u1 = std::min(source * k, static_cast<int>(std::ceil(to)));
    axis.first[j] = u0 / k;
    axis.start[j] = static_cast<int>(axis.weights.size());
    // Rounded as running totals, so that the weights of an output pixel add up to exactly 256.
    double covered = 0;
    int given = 0;
    for (int u = u0; u < u1; ++u) {
      const double cover = std::min(to, u + 1.0) - std::max(from, static_cast<double>(u));
      if (cover <= 0) continue;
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

Recorder::Recorder(const std::string& path, FrameRange range, int scale, bool square_pixels)
    : path_(path),
      range_(range),
      layout_(LayoutFor(VideoFormatOf(path).value_or(VideoFormat::kMp4), scale, square_pixels)),
      picture_(layout_, square_pixels,
               PipeFormatOf(VideoFormatOf(path).value_or(VideoFormat::kMp4))) {
  const std::optional<VideoFormat> format = VideoFormatOf(path);
  if (!format) {
    throw HostError{"--record needs a file name ending in .mp4, .webm, .mkv or .gif, not " + path};
  }
  CheckWritable(path);
  std::signal(SIGPIPE, SIG_IGN);

  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    throw HostError{std::string("cannot start ffmpeg: ") + std::strerror(errno)};
  }
  // A frame or more in the pipe at once: fewer switches between us and ffmpeg.
  ::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
  errors_ = std::tmpfile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  if (errors_ != nullptr) {
    posix_spawn_file_actions_adddup2(&actions, fileno(errors_), 2);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> args = FfmpegArguments(*format, layout_, path);
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    pid_ = -1;
    if (spawned == ENOENT) {
      throw HostError{
          "--record needs the ffmpeg program, which is not on PATH; install it "
          "(apt-get install ffmpeg)"};
    }
    throw HostError{std::string("cannot start ffmpeg: ") + std::strerror(spawned)};
  }
  input_ = fds[1];
}

Recorder::~Recorder() {
  close_and_wait();
  if (errors_ != nullptr) std::fclose(errors_);
}

void Recorder::ShowView(const vga::FrameView& frame) {
  if (!range_.contains(frame.number) || input_ < 0) return;
  const std::vector<std::uint8_t>& bytes = picture_.Render(frame);
  const std::uint8_t* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(input_, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("stopped while recording");
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  ++frames_;
}

void Recorder::Finish() {
  if (pid_ < 0) return;
  const int status = close_and_wait();
  if (status != 0) fail("could not finish");
  if (frames_ == 0) {
    throw HostError{"nothing was recorded to " + path_ + ": the run ended before frame " +
                    std::to_string(range_.first)};
  }
}

void Recorder::fail(const std::string& what) {
  close_and_wait();
  const std::string message = ffmpeg_message();
  throw HostError{"ffmpeg " + what + " " + path_ +
                  (message.empty() ? std::string() : " (" + message + ")")};
}

int Recorder::close_and_wait() {
  if (input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
  if (pid_ < 0) return 0;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string Recorder::ffmpeg_message() {
  if (errors_ == nullptr) return {};
  std::rewind(errors_);
  std::string text, line;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, errors_) != nullptr) {
    line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.pop_back();
    if (!line.empty()) text = line;
  }
  return text;
}

}  // namespace host
