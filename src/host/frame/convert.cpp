// Frames to 32-bit colour and text screens to indices. On today's processors the plain scalar
// look-up is the fast one: the 1 KB table stays in the first-level cache, and AVX2 gathers of
// eight words measure about twice as slow (bench/frame_bench.cpp). Eight indices are read as one
// 64-bit word, so the loop does one load of input for eight stores. Text is drawn a glyph row at
// a time: eight pixels from one byte of the font through a table of masks.
#include "host/frame/convert.h"

#include <cstring>

#include "host/frame/frame_image.h"

namespace host {
namespace {

// Byte k of entry b is FFh when bit 7 - k of b is set: the eight pixels of a glyph row, the
// leftmost first in memory (little-endian).
constexpr std::array<std::uint64_t, 256> make_row_masks() {
  std::array<std::uint64_t, 256> masks{};
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k) {
      if (b & (0x80 >> k)) masks[b] |= std::uint64_t{0xFF} << (8 * k);
    }
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kRowMasks = make_row_masks();

// The same as words, for drawing in 32-bit colour: 8 KB, in the first-level cache while a frame
// is drawn.
constexpr std::array<std::array<std::uint32_t, 8>, 256> make_word_masks() {
  std::array<std::array<std::uint32_t, 8>, 256> masks{};
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k)
      masks[b][k] = (b & (0x80 >> k)) ? 0xFFFFFFFFu : 0;
  }
  return masks;
}
constexpr std::array<std::array<std::uint32_t, 8>, 256> kWordMasks = make_word_masks();

}  // namespace

void BuildColourWords(const std::uint8_t* dac, ColourWords& words) {
  for (int i = 0; i < 256; ++i) {
    words[i] = 0xFF000000u | std::uint32_t{Expand6To8(dac[3 * i])} << 16 |
               std::uint32_t{Expand6To8(dac[3 * i + 1])} << 8 | Expand6To8(dac[3 * i + 2]);
  }
}

void ConvertIndices(const std::uint8_t* indices, std::size_t count, const ColourWords& words,
                    std::uint32_t* out) {
  const std::uint32_t* table = words.data();
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, indices + i, sizeof eight);
    out[i] = table[eight & 0xFF];
    out[i + 1] = table[(eight >> 8) & 0xFF];
    out[i + 2] = table[(eight >> 16) & 0xFF];
    out[i + 3] = table[(eight >> 24) & 0xFF];
    out[i + 4] = table[(eight >> 32) & 0xFF];
    out[i + 5] = table[(eight >> 40) & 0xFF];
    out[i + 6] = table[(eight >> 48) & 0xFF];
    out[i + 7] = table[eight >> 56];
  }
  for (; i < count; ++i)
    out[i] = table[indices[i]];
}

void ConvertRows(const std::uint8_t* indices, int width, int height, const ColourWords& words,
                 void* out, int pitch_bytes) {
  auto* row = static_cast<std::uint8_t*>(out);
  const auto w = static_cast<std::size_t>(width);
  if (pitch_bytes == static_cast<int>(4 * w)) {
    ConvertIndices(indices, w * static_cast<std::size_t>(height), words,
                   reinterpret_cast<std::uint32_t*>(row));
    return;
  }
  for (int y = 0; y < height; ++y, row += pitch_bytes, indices += w)
    ConvertIndices(indices, w, words, reinterpret_cast<std::uint32_t*>(row));
}

void RenderTextIndices(const vga::FrameView& frame, std::uint8_t* out) {
  constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
  for (int row = 0; row < vga::kTextRows; ++row) {
    for (int col = 0; col < vga::kTextColumns; ++col) {
      const vga::TextCell cell = vga::TextCellAt(frame, row, col);
      const std::uint64_t fg = cell.fg * kEachByte, bg = cell.bg * kEachByte;
      std::uint8_t* line = out + row * vga::kCellHeight * vga::kTextWidth + col * vga::kCellWidth;
      for (int y = 0; y < vga::kCellHeight; ++y, line += vga::kTextWidth) {
        const std::uint64_t mask = kRowMasks[cell.Bits(y)];
        const std::uint64_t eight = (fg & mask) | (bg & ~mask);
        std::memcpy(line, &eight, sizeof eight);
        line[8] = cell.NinthLit(y) ? cell.fg : cell.bg;
      }
    }
  }
}

int FrameWidth(const vga::FrameView& frame) {
  return frame.mode == vga::kModeGraphics ? vga::kScreenWidth : vga::kTextWidth;
}

int FrameHeight(const vga::FrameView& frame) {
  return frame.mode == vga::kModeGraphics ? vga::kScreenHeight : vga::kTextHeight;
}

void ConvertFrame(const vga::FrameView& frame, void* out, int pitch_bytes) {
  ColourWords words;
  BuildColourWords(frame.dac, words);
  if (frame.mode == vga::kModeGraphics) {
    ConvertRows(frame.pixels, vga::kScreenWidth, vga::kScreenHeight, words, out, pitch_bytes);
    return;
  }
  auto* base = static_cast<std::uint8_t*>(out);
  for (int row = 0; row < vga::kTextRows; ++row) {
    for (int col = 0; col < vga::kTextColumns; ++col) {
      const vga::TextCell cell = vga::TextCellAt(frame, row, col);
      const std::uint32_t fg = words[cell.fg], bg = words[cell.bg];
      std::uint8_t* line = base +
                           static_cast<std::ptrdiff_t>(row * vga::kCellHeight) * pitch_bytes +
                           4 * col * vga::kCellWidth;
      for (int y = 0; y < vga::kCellHeight; ++y, line += pitch_bytes) {
        const std::array<std::uint32_t, 8>& mask = kWordMasks[cell.Bits(y)];
        std::uint32_t px[9];
        for (int x = 0; x < 8; ++x)
          px[x] = (fg & mask[x]) | (bg & ~mask[x]);
        px[8] = cell.NinthLit(y) ? fg : bg;
        std::memcpy(line, px, sizeof px);
      }
    }
  }
}

}  // namespace host
