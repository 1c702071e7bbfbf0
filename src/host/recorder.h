// Video recording through the ffmpeg program: every frame in the range, none dropped or repeated,
// in the container and codec that the file's extension names. The output path is described at
// the top of recorder.cpp.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "host/frame_image.h"
#include "host/outputs.h"

namespace host {

// Throws HostError unless path names a file that can be created or written, so that an output
// written at the end fails before the run, and a recording before ffmpeg starts.
void CheckWritable(const std::string& path);

enum class VideoFormat { kMp4, kWebm, kMkv, kGif };

// The format named by a file's extension (.mp4, .webm, .mkv, .gif, in any case).
std::optional<VideoFormat> VideoFormatOf(const std::string& path);

// GIF delays are whole centiseconds and browsers stretch any delay under 2 to 10, so a GIF runs at
// 50 frames a second, resampled from the display's rate.
inline constexpr int kGifFramesPerSecond = 50;

// The sizes of a recording: the grid, a whole multiple of 320 x 200 that the nearest-neighbour
// step reaches, and the video's own size.
struct VideoLayout {
  int grid_w = 0, grid_h = 0;
  int out_w = 0, out_h = 0;
};

// Size N is N x 320 x 240 (4:3) or N x 320 x 200 (square pixels); scale 0 picks the format's
// default, 3 (960 x 720), or 1 for a GIF. The grid is the smallest whole multiple of 320 x 200
// at or above the video's size, so that the one smooth step only ever shrinks, by less than half.
VideoLayout LayoutFor(VideoFormat format, int scale, bool square_pixels);

// What goes down the pipe: planar YUV 4:2:0 (BT.601, limited range) for the lossy formats, RGB
// for the lossless one and for the GIF's palettes.
enum class PipeFormat { kYuv420, kRgb24 };
PipeFormat PipeFormatOf(VideoFormat format);

// ffmpeg's arguments, program name first: raw frames of the video's size on its standard input
// at exactly 125875/1796 frames a second, written to path.
std::vector<std::string> FfmpegArguments(VideoFormat format, const VideoLayout& layout,
                                         const std::string& path);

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

// Turns frames into the video's pictures, in the pipe's format.
class VideoPicture {
 public:
  VideoPicture(const VideoLayout& layout, bool square_pixels, PipeFormat format);
  // The bytes of one picture for ffmpeg, valid until the next call.
  const std::vector<std::uint8_t>& Render(const vga::FrameView& frame);
  const std::vector<std::uint8_t>& Render(const vga::Frame& frame) {
    return Render(vga::ViewOf(frame));
  }

 private:
  // A row of the picture: source rows a and b, b mixed in by b_weight / 256.
  struct Taps {
    int a = 0, b = 0, b_weight = 0;
  };
  void graphics_yuv(const std::uint8_t* pixels, const std::uint8_t* colours);
  void graphics_rgb(const std::uint8_t* pixels, const std::uint8_t* colours);
  void text(const vga::FrameView& frame, const std::uint8_t* colours);

  VideoLayout layout_;
  PipeFormat format_;
  bool square_pixels_;
  std::vector<int> columns_;  // the source column of each column of the picture
  std::vector<Taps> taps_;
  std::vector<std::uint8_t> bytes_;
  // Of each source row, at the picture's width: luma, and blue and red differences summed over
  // pairs of pixels, in units of 1/256; the same rounded, for rows of the picture that are copies;
  // or RGB.
  std::vector<std::uint16_t> luma_rows_;
  std::vector<std::int32_t> blue_rows_, red_rows_;
  std::vector<std::uint8_t> luma_bytes_, blue_bytes_, red_bytes_, rgb_rows_;
  int text_top_;
  AreaScaler text_scaler_;
  std::vector<std::uint8_t> text_indices_;
  std::vector<std::uint8_t> canvas_;  // a text screen in RGB, for the YUV pipe
};

class Recorder : public vga::Backend {
 public:
  // Starts ffmpeg. Throws HostError when the extension names no format we write, the file's
  // directory cannot be written, or ffmpeg cannot be started.
  Recorder(const std::string& path, FrameRange range, int scale, bool square_pixels);
  ~Recorder() override;
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // Throws HostError when ffmpeg has stopped.
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Ends the input and waits for ffmpeg to finish the file; throws HostError when it failed.
  void Finish();

  std::uint64_t frames() const { return frames_; }
  const VideoLayout& layout() const { return layout_; }

 private:
  [[noreturn]] void fail(const std::string& what);
  // Closes ffmpeg's input and reaps it; returns its exit status (or 128 + signal).
  int close_and_wait();
  std::string ffmpeg_message();

  std::string path_;
  FrameRange range_;
  VideoLayout layout_;
  VideoPicture picture_;
  pid_t pid_ = -1;
  int input_ = -1;               // our end of ffmpeg's standard input
  std::FILE* errors_ = nullptr;  // ffmpeg's standard error
  std::uint64_t frames_ = 0;
};

}  // namespace host
