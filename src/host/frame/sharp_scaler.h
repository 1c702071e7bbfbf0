// The window's sharp scaling done on the processor, for renderers that draw in software: what a
// graphics card does with two textures (nearest-neighbour to the whole multiple at or above the
// target size, then one bilinear step down to it), in one pass from colour indices to 32-bit
// pixels. Each output pixel mixes at most two source pixels along each axis, and only where the
// step lands between two of them: at an exact multiple nothing is mixed. The rows a look shades
// (player::RowLevels) are darkened in the same pass.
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

  // A pixel of 0xAARRGGBB at level / 256 of its brightness.
  static std::uint32_t Dim(std::uint32_t c, std::uint32_t level) {
    return (c & 0xFF000000) | ((((c & 0xFF00FF) * level) >> 8) & 0xFF00FF) |
           ((((c & 0xFF00) * level) >> 8) & 0xFF00);
  }

  // levels: the brightness of each of the h output rows out of 256, or empty for all at 256.
  SharpScaler(int source_w, int source_h, int w, int h, std::vector<std::uint16_t> levels = {});
  // indices: source_w x source_h; colours: 256 pixels of 0xAARRGGBB; out: h rows of pitch bytes.
  void Scale(const std::uint8_t* indices, const std::uint32_t* colours, std::uint8_t* out,
             std::ptrdiff_t pitch);

  int source_w() const { return source_w_; }
  int source_h() const { return source_h_; }
  int w() const { return w_; }
  int h() const { return h_; }
  const std::vector<std::uint16_t>& levels() const { return levels_; }

 private:
  const std::uint32_t* row(int y, int slot, const std::uint8_t* indices,
                           const std::uint32_t* colours);
  // Source row y, unmixed, into the count rows to, at level / 256 of its brightness.
  void write_rows(int y, std::uint32_t* const* to, int count, std::uint32_t level,
                  const std::uint8_t* indices, const std::uint32_t* colours);

  int source_w_, source_h_, w_, h_;
  int exact_across_ = 0;  // the multiple, when the width is a whole multiple
  Axis across_, down_;
  std::vector<std::uint16_t> levels_;  // empty: none shaded
  std::vector<std::uint32_t> rows_[2];
  int row_of_[2] = {-1, -1};
};

}  // namespace host
