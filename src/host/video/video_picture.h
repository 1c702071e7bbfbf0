// The video's pictures: frames scaled to the video's size, in the pipe's format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/vga.h"
#include "host/frame/area_scaler.h"
#include "host/video/ffmpeg_command.h"

namespace host {

// Turns frames into the video's pictures, in the pipe's format.
class VideoPicture {
 public:
  VideoPicture(const VideoLayout& layout, bool square_pixels, PipeFormat format);
  // The bytes of one picture for ffmpeg, valid until the next call.
  const std::vector<std::uint8_t>& Render(const vga::FrameView& frame) {
    bytes_.resize(size_);
    Render(frame, bytes_.data());
    return bytes_;
  }
  // The picture into out, which holds size() bytes.
  void Render(const vga::FrameView& frame, std::uint8_t* out);
  std::size_t size() const { return size_; }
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
  // The source columns under the two columns of the picture that each chroma sample covers.
  std::vector<int> chroma_left_, chroma_right_;
  std::vector<Taps> taps_;
  // A chroma row: the distinct source rows under its two rows of the picture, with their weights
  // out of 512 (the same row's weights added up; none of weight 0).
  struct ChromaTaps {
    int count = 0;
    int rows[4] = {};
    std::int32_t weights[4] = {};
  };
  std::vector<ChromaTaps> chroma_taps_;
  std::size_t size_;
  std::vector<std::uint8_t> bytes_;  // for the Render that returns them
  std::uint8_t* out_ = nullptr;      // where the picture being rendered goes
  // Of each source pixel, RGB.
  std::vector<std::uint8_t> rgb_rows_;
  int text_top_;
  AreaScaler text_scaler_;
  std::vector<std::uint8_t> text_indices_;
  std::vector<std::uint8_t> canvas_;  // a text screen in RGB, for the YUV pipe
};

}  // namespace host
