// The formats, sizes and command line of a recording.
#include "host/video/ffmpeg_command.h"

#include <filesystem>

#include "gfx/vga.h"

namespace host {
namespace {

// Only the bytes A to Z change, whatever the locale; the bytes of a UTF-8 name pass through as
// they are.
std::string lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::string size_text(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

std::optional<VideoFormat> VideoFormatOf(const std::string& path) {
  // extension() starts at the last dot and keeps it, so "take.old.MP4" gives ".mp4". A name with
  // no dot, or one that is just ".mp4", has an empty extension and ends in nullopt.
  const std::string ext = lower(std::filesystem::path(path).extension().string());
  if (ext == ".mp4") return VideoFormat::kMp4;
  if (ext == ".webm") return VideoFormat::kWebm;
  if (ext == ".mkv") return VideoFormat::kMkv;
  if (ext == ".gif") return VideoFormat::kGif;
  return std::nullopt;
}

VideoLayout LayoutFor(VideoFormat format, int scale, bool square_pixels) {
  // A GIF is 640 x 480 by default, the smallest size at which the 720 x 400 text screen reads.
  const int n = scale > 0 ? scale : format == VideoFormat::kGif ? 2 : 3;
  VideoLayout layout;
  layout.out_w = vga::kScreenWidth * n;
  layout.out_h = (square_pixels ? vga::kScreenHeight : 240) * n;
  // Both divisions round up, so the grid is never smaller than the video. At scale 3 in 4:3 the
  // video is 960 x 720: kx is 3, ky is (720 + 199) / 200 = 4, and the grid is 960 x 800. With
  // square pixels both come out as n, and grid and video are the same size.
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
                                         const std::string& output) {
  // Passed as a fraction, because a decimal would round the rate and let the video drift from the
  // frames' true times.
  const std::string rate = std::to_string(vga::kRefreshHz) + "/" + std::to_string(vga::kRefreshPer);
  const bool yuv = PipeFormatOf(format) == PipeFormat::kYuv420;
  // -xerror: without it a write error at the end (a full disk) is only logged, and ffmpeg exits
  // 0 leaving a cut file.
  std::vector<std::string> args = {"ffmpeg",
                                   "-hide_banner",
                                   "-nostdin",
                                   "-nostats",
                                   "-xerror",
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
  // Options ahead of -i describe the input. Raw frames have no header, so size, pixel layout, rate
  // and colour matrix must all be given here; yuv_tags repeats the colour for the output.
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
      // The quality is constant at -crf 22, with -maxrate and -bufsize capping the peaks. -f names
      // the container outright, so the output's own name need not end in .mp4.
      args.insert(args.end(),
                  {"-r", rate, "-c:v", "libx264", "-preset", "superfast", "-crf", "22", "-maxrate",
                   "12M", "-bufsize", "24M", "-pix_fmt", "yuv420p", "-movflags", "+faststart"});
      args.insert(args.end(), yuv_tags.begin(), yuv_tags.end());
      args.insert(args.end(), {"-f", "mp4"});
      break;
    case VideoFormat::kWebm:
      // For VP9, -crf beside a non-zero -b:v means constrained quality: 30 is the aim and 6M the
      // ceiling on the average rate. The deadline and -cpu-used trade compression for keeping up
      // with the frames.
      args.insert(args.end(), {"-r",       rate,        "-c:v", "libvpx-vp9", "-deadline",
                               "realtime", "-cpu-used", "8",    "-row-mt",    "1",
                               "-crf",     "30",        "-b:v", "6M",         "-maxrate",
                               "8M",       "-bufsize",  "16M",  "-pix_fmt",   "yuv420p"});
      args.insert(args.end(), yuv_tags.begin(), yuv_tags.end());
      args.insert(args.end(), {"-f", "webm"});
      break;
    case VideoFormat::kMkv:
      // A quantizer of 0 makes x264 lossless, and libx264rgb takes the RGB as it comes, so there
      // is no YUV matrix to tag.
      args.insert(args.end(), {"-r", rate, "-c:v", "libx264rgb", "-qp", "0", "-preset", "ultrafast",
                               "-f", "matroska"});
      break;
    case VideoFormat::kGif:
      // Each frame is split in two: one copy yields a palette from that frame alone, and new=1
      // makes paletteuse take a fresh palette for every frame. The two settings belong together.
      // The fps filter sets the rate, so there is no -r.
      args.insert(args.end(),
                  {"-vf",
                   "fps=" + std::to_string(kGifFramesPerSecond) +
                       ",split[a][b];[a]palettegen=stats_mode=single:reserve_transparent=0[p];"
                       "[b][p]paletteuse=new=1:dither=none",
                   "-loop", "0", "-f", "gif"});
      break;
  }
  // The output comes last, since ffmpeg applies options to the file that follows them. Without -y,
  // and with -nostdin leaving nobody to ask, ffmpeg would refuse a file that already exists.
  args.insert(args.end(), {"-y", output});
  return args;
}

}  // namespace host
