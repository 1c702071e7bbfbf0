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
  if (newest_.number != 0) last_run_ = newest_;
  newest_ = vga::Frame{};
  presented_ = 0;
  indices_ = nullptr;
}

ShownPicture ToColours(const vga::Frame& frame, int blinking_entry,
                       std::vector<std::uint8_t>& text_indices, std::vector<player::Rgba>& rgba) {
  const std::array<player::Rgba, 256> colours =
      player::ShownColours(frame.dac.data(), blinking_entry);
  const bool graphics = frame.mode == vga::kModeGraphics;
  ShownPicture picture;
  picture.width = graphics ? vga::kScreenWidth : vga::kTextWidth;
  picture.height = graphics ? vga::kScreenHeight : vga::kTextHeight;
  picture.indices = frame.pixels.data();
  if (!graphics) {
    text_indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
    vga::RenderText(frame, text_indices.data());
    picture.indices = text_indices.data();
  }
  rgba.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < rgba.size(); ++i)
    rgba[i] = colours[picture.indices[i]];
  return picture;
}

static_assert(sizeof(player::Rgba) == 4);

void CanvasBackend::Present(int blinking_entry) {
  if (newest_.number == 0) return;
  if (newest_.number == presented_ && blinking_entry == presented_blink_) return;
  presented_ = newest_.number;
  presented_blink_ = blinking_entry;
  const ShownPicture picture = ToColours(newest_, blinking_entry, text_indices_, rgba_);
  width_ = picture.width;
  height_ = picture.height;
  indices_ = picture.indices;
  web::Present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), width_, height_,
               newest_.number);
}

void CanvasBackend::Still(int request) {
  const vga::Frame& frame = OnPage();
  if (frame.number == 0) {
    web::Still(request, nullptr, 0, 0, 0);
    return;
  }
  std::vector<std::uint8_t> text;
  const ShownPicture picture = ToColours(frame, -1, text, still_);
  web::Still(request, reinterpret_cast<const std::uint8_t*>(still_.data()), picture.width,
             picture.height, frame.number);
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
