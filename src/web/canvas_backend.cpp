// The canvas back end.
#include "web/canvas_backend.h"

#include "web/page_bridge.h"

namespace web {
namespace {

std::uint32_t expand(std::uint8_t c) {
  return static_cast<std::uint32_t>(((c & 63) << 2) | ((c & 63) >> 4));
}

}  // namespace

void CanvasBackend::Show(const vga::FrameView& frame, const player::ChangedEntries& changed) {
  vga::CopyFrame(frame, newest_);
  changed_ = changed;
}

void CanvasBackend::ShowPicture(const vga::Frame& frame) {
  newest_ = frame;
  changed_.reset();
}

void CanvasBackend::Clear() {
  newest_ = vga::Frame{};
  presented_ = 0;
}

void CanvasBackend::Present() {
  if (newest_.number == 0 || newest_.number == presented_) return;
  presented_ = newest_.number;
  // Canvas image data is r, g, b, a in memory: on this little-endian machine, 0xAABBGGRR.
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = 0xFF000000u | expand(newest_.dac[3 * i + 2]) << 16 |
                 expand(newest_.dac[3 * i + 1]) << 8 | expand(newest_.dac[3 * i]);
  }
  const bool graphics = newest_.mode == vga::kModeGraphics;
  const int width = graphics ? vga::kScreenWidth : vga::kTextWidth;
  const int height = graphics ? vga::kScreenHeight : vga::kTextHeight;
  const std::uint8_t* indices = newest_.pixels.data();
  if (!graphics) {
    indices_.resize(static_cast<std::size_t>(width) * height);
    vga::RenderText(newest_, indices_.data());
    indices = indices_.data();
  }
  rgba_.resize(static_cast<std::size_t>(width) * height);
  for (std::size_t i = 0; i < rgba_.size(); ++i)
    rgba_[i] = colours[indices[i]];
  web::Present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), width, height, newest_.number);
}

}  // namespace web
