// The GIF reader, a record at a time (memory stays flat in the number of frames). A frame is an
// image record with the graphics control before it (delay in hundredths of a second, the
// transparent index, what to do with the rectangle afterwards). Its indices are drawn into the
// picture where they are not transparent; the rest of the picture keeps the indices drawn before.
// A viewer composes colours, not indices: a kept pixel shows the colour it was drawn in, through
// the table of its own frame. Where this frame's table gives a kept index another colour, or the
// pixel was never drawn (a viewer shows the page through it), the frame's unlike_viewer counts it:
// the X-ray says so instead of guessing which table the frame means.
#include "host/xray_tool/gif_frames.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "host/error/host_error.h"

namespace host {

namespace {

constexpr int kDisposeBackground = 2;
constexpr int kDisposePrevious = 3;

std::string gif_error(int code) {
  const char* text = GifErrorString(code);
  return text != nullptr ? text : "giflib error " + std::to_string(code);
}

}  // namespace

GifFrames::GifFrames(const std::string& path) : path_(path) {
  int error = 0;
  gif_ = DGifOpenFileName(path.c_str(), &error);
  // giflib leaves the code at 0 for a file that ends inside the screen's description.
  if (gif_ == nullptr) {
    throw HostError{path + ": " +
                    (error == 0 ? "the GIF ends before its first frame" : gif_error(error))};
  }
  width_ = gif_->SWidth;
  height_ = gif_->SHeight;
  if (width_ <= 0 || height_ <= 0) {
    DGifCloseFile(gif_, &error);
    gif_ = nullptr;
    throw HostError{path + ": the GIF's screen is empty"};
  }
  const std::size_t pixels = static_cast<std::size_t>(width_) * height_;
  indices_.assign(pixels, static_cast<std::uint8_t>(gif_->SBackGroundColor));
  viewer_.assign(4 * pixels, 0);
}

GifFrames::~GifFrames() {
  int error = 0;
  if (gif_ != nullptr) DGifCloseFile(gif_, &error);
}

void GifFrames::fail(const std::string& what) {
  throw ReadFailed{path_ + " " + what + " after " + std::to_string(frames_) +
                   " frames (giflib: " + gif_error(gif_->Error) + ")"};
}

void GifFrames::read_rectangle(int width, int height, bool interlaced) {
  drawn_.resize(static_cast<std::size_t>(width) * height);
  // Interlaced rows come as every 8th from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  const int passes = interlaced ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const int start = interlaced ? kStart[pass] : 0, step = interlaced ? kStep[pass] : 1;
    for (int y = start; y < height; y += step) {
      if (DGifGetLine(gif_, drawn_.data() + static_cast<std::size_t>(y) * width, width) != GIF_OK) {
        fail("ends inside frame " + std::to_string(frames_ + 1));
      }
    }
  }
}

bool GifFrames::Next(xray::IndexedFrame& frame) {
  int delay_cs = 0, transparent = NO_TRANSPARENT_COLOR, disposal = 0;
  for (;;) {
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif_, &type) != GIF_OK) fail("is cut short");
    if (type == TERMINATE_RECORD_TYPE) return false;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* data = nullptr;
      if (DGifGetExtension(gif_, &code, &data) != GIF_OK) fail("is cut short");
      while (data != nullptr) {
        if (code == GRAPHICS_EXT_FUNC_CODE && data[0] >= 4) {
          GraphicsControlBlock control{};
          DGifExtensionToGCB(data[0], data + 1, &control);
          delay_cs = control.DelayTime;
          transparent = control.TransparentColor;
          disposal = control.DisposalMode;
        }
        if (DGifGetExtensionNext(gif_, &data) != GIF_OK) fail("is cut short");
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif_) != GIF_OK) fail("is cut short");
    break;
  }
  const GifImageDesc& desc = gif_->Image;
  const ColorMapObject* map = desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap;
  if (map == nullptr) fail("has a frame without a colour table");
  frame.table.fill(0);
  for (int i = 0; i < std::min(map->ColorCount, xray::kIndexedEntries); ++i) {
    frame.table[3 * i] = map->Colors[i].Red;
    frame.table[3 * i + 1] = map->Colors[i].Green;
    frame.table[3 * i + 2] = map->Colors[i].Blue;
  }
  read_rectangle(desc.Width, desc.Height, desc.Interlace);

  // What the frame before asked for its rectangle, now that the next is here.
  if (disposal_ == kDisposeBackground) {
    for (int y = std::max(last_top_, 0); y < std::min(last_top_ + last_height_, height_); ++y) {
      for (int x = std::max(last_left_, 0); x < std::min(last_left_ + last_width_, width_); ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
        indices_[at] = static_cast<std::uint8_t>(gif_->SBackGroundColor);
        std::memset(&viewer_[4 * at], 0, 4);
      }
    }
  } else if (disposal_ == kDisposePrevious && !saved_indices_.empty()) {
    indices_ = saved_indices_;
    viewer_ = saved_viewer_;
  }
  if (disposal == kDisposePrevious) {
    saved_indices_ = indices_;
    saved_viewer_ = viewer_;
  }
  for (int y = 0; y < desc.Height; ++y) {
    const int py = desc.Top + y;
    if (py < 0 || py >= height_) continue;
    for (int x = 0; x < desc.Width; ++x) {
      const int px = desc.Left + x;
      const std::uint8_t index = drawn_[static_cast<std::size_t>(y) * desc.Width + x];
      if (px < 0 || px >= width_ || index == transparent) continue;
      const std::size_t at = static_cast<std::size_t>(py) * width_ + px;
      indices_[at] = index;
      std::memcpy(&viewer_[4 * at], &frame.table[3 * index], 3);
      viewer_[4 * at + 3] = 255;
    }
  }
  frame.unlike_viewer = 0;
  for (std::size_t at = 0; at < indices_.size(); ++at) {
    const std::uint8_t* shown = &viewer_[4 * at];
    if (shown[3] == 0 || std::memcmp(shown, &frame.table[3 * indices_[at]], 3) != 0) {
      ++frame.unlike_viewer;
    }
  }
  frame.width = width_;
  frame.height = height_;
  frame.indices = indices_;
  frame.time_s = static_cast<double>(elapsed_cs_) / 100.0;
  frame.duration_s = delay_cs / 100.0;
  elapsed_cs_ += static_cast<std::uint64_t>(delay_cs);
  disposal_ = disposal;
  last_left_ = desc.Left, last_top_ = desc.Top, last_width_ = desc.Width,
  last_height_ = desc.Height;
  ++frames_;
  return true;
}

}  // namespace host
