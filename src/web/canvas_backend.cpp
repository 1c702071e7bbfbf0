// The canvas back end.
#include "web/canvas_backend.h"

#include <array>

#include "web/page_bridge.h"

namespace web {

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
  indices_ = nullptr;
}

void CanvasBackend::Present(int blinking_entry) {
  if (newest_.number == 0) return;
  if (newest_.number == presented_ && blinking_entry == presented_blink_) return;
  presented_ = newest_.number;
  presented_blink_ = blinking_entry;
  const std::array<player::Rgba, 256> colours =
      player::ShownColours(newest_.dac.data(), blinking_entry);
  const bool graphics = newest_.mode == vga::kModeGraphics;
  width_ = graphics ? vga::kScreenWidth : vga::kTextWidth;
  height_ = graphics ? vga::kScreenHeight : vga::kTextHeight;
  indices_ = newest_.pixels.data();
  if (!graphics) {
    text_indices_.resize(static_cast<std::size_t>(width_) * height_);
    vga::RenderText(newest_, text_indices_.data());
    indices_ = text_indices_.data();
  }
  rgba_.resize(static_cast<std::size_t>(width_) * height_);
  for (std::size_t i = 0; i < rgba_.size(); ++i)
    rgba_[i] = colours[indices_[i]];
  static_assert(sizeof(player::Rgba) == 4);
  web::Present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), width_, height_,
               newest_.number);
}

player::Presented CanvasBackend::Presented(player::Rect rect) const {
  player::Presented picture;
  if (indices_ == nullptr) return picture;
  picture.indices = indices_;
  picture.width = width_;
  picture.height = height_;
  picture.dac = newest_.dac.data();
  picture.changed = changed_;
  picture.rect = rect;
  return picture;
}

}  // namespace web
