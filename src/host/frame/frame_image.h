// A frame as an indexed image: 320 x 200 colour indices in the 256-colour mode, 720 x 400 in
// text mode, with the colour table as 8-bit RGB, (c << 2) | (c >> 4).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/vga.h"

namespace host {

inline constexpr std::uint8_t Expand6To8(std::uint8_t c) {
  return static_cast<std::uint8_t>(((c & 63) << 2) | ((c & 63) >> 4));
}

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<std::uint8_t, 768> rgb{};  // 8-bit components
};

void ToIndexedImage(const vga::FrameView& frame, IndexedImage& image);
void ToIndexedImage(const vga::Frame& frame, IndexedImage& image);

// The mode as written in hash lines: "13h" or "03h".
const char* ModeName(std::uint8_t mode);

}  // namespace host
