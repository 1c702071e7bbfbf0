// Frames as indexed images.
#include "host/frame/frame_image.h"

#include <cstring>

#include "host/frame/convert.h"

namespace host {

// Copies a frame's picture and colour table into an image with its own storage, drawing text out
// to colour indices first, so that users of the image need not know the mode.
void ToIndexedImage(const vga::FrameView& frame, IndexedImage& image) {
  if (frame.mode == vga::kModeGraphics) {
    image.width = vga::kScreenWidth;
    image.height = vga::kScreenHeight;
    image.pixels.resize(vga::kScreenBytes);
    std::memcpy(image.pixels.data(), frame.pixels, vga::kScreenBytes);
  } else {
    image.width = vga::kTextWidth;
    image.height = vga::kTextHeight;
    image.pixels.resize(static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight);
    RenderTextIndices(frame, image.pixels.data());
  }
  // 256 entries of three components; the top bits are repeated below, so 63 becomes 255 and 32
  // becomes 130.
  for (int i = 0; i < 768; ++i)
    image.rgb[i] = Expand6To8(frame.dac[i]);
}

void ToIndexedImage(const vga::Frame& frame, IndexedImage& image) {
  ToIndexedImage(vga::ViewOf(frame), image);
}

const char* ModeName(std::uint8_t mode) {
  return mode == vga::kModeGraphics ? "13h" : "03h";
}

}  // namespace host
