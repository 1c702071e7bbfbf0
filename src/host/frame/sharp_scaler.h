// The window's sharp scaling done on the processor, for renderers that draw in software: what a
// graphics card does with two textures (nearest-neighbour to the whole multiple at or above the
// target size, then one bilinear step down to it), in one pass from colour indices to 32-bit
// pixels. Each output pixel mixes at most two source pixels along each axis, and only where the
// step lands between two of them: at an exact multiple nothing is mixed. The scanline look
// darkens the lower half of every source row's screen rows in the same pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class SharpScaler {
 public:
  // Along one axis: output pixel j is source pixel first[j], mixed with first[j] + 1 by
  // weight[j] / 256 (0: not mixed).
  struct Axis {
    std::vector<int> first;
    std::vector<std::uint16_t> weight;
  };
  static Axis axis(int source, int target);

  // The scanline look: of the screen rows of each source row, those whose centres lie past its
  // middle are drawn at kScanlineLevel / 256 of their brightness. A source row shown less
  // than two screen rows tall has no room for a darker one: then none is darkened.
  static constexpr std::uint32_t kScanlineLevel = 160;
  static std::vector<bool> ScanlineRows(int source, int target);
  // A pixel of 0xAARRGGBB darkened so.
  static std::uint32_t Dim(std::uint32_t c) {
    return (c & 0xFF000000) | ((((c & 0xFF00FF) * kScanlineLevel) >> 8) & 0xFF00FF) |
           ((((c & 0xFF00) * kScanlineLevel) >> 8) & 0xFF00);
  }

  SharpScaler(int source_w, int source_h, int w, int h, bool scanlines = false);
  // indices: source_w x source_h; colours: 256 pixels of 0xAARRGGBB; out: h rows of pitch bytes.
  void Scale(const std::uint8_t* indices, const std::uint32_t* colours, std::uint8_t* out,
             std::ptrdiff_t pitch);

  int source_w() const { return source_w_; }
  int source_h() const { return source_h_; }
  int w() const { return w_; }
  int h() const { return h_; }
  bool scanlines() const { return scanlines_; }

 private:
  const std::uint32_t* row(int y, int slot, const std::uint8_t* indices,
                           const std::uint32_t* colours);

  int source_w_, source_h_, w_, h_;
  int exact_across_ = 0;  // the multiple, when the width is a whole multiple
  Axis across_, down_;
  bool scanlines_;
  std::vector<bool> dark_;  // empty without scanlines
  std::vector<std::uint32_t> rows_[2];
  int row_of_[2] = {-1, -1};
};

}  // namespace host
