// The black around the picture on a canvas, cleared only as it is needed: a piece (a tile) just
// before anything is first drawn on it, while it is still in the caches, and the tiles nothing
// was drawn on at the end, streamed. A black panel laid over tiles not drawn on leaves them the
// black they will be, so it is not drawn there.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "player/canvas.h"

namespace player {

class BlackMargins {
 public:
  // Everything of the canvas outside picture to be black, opaque, in the canvas's byte order.
  void Reset(const Canvas& canvas, Rect picture);
  // Something is about to be drawn on rect (inside the canvas): its tiles cleared first.
  void Touch(Rect rect);
  // The tiles nothing was drawn on, cleared.
  void Finish();
  // The pieces of rect (inside the canvas) that may hold anything but black once finished, each
  // handed to drawn as a Rect: the rest of rect is black then.
  template <typename Drawn>
  void NotBlack(Rect rect, Drawn&& drawn) const {
    const int y1 = rect.y + rect.h, x1 = rect.x + rect.w;
    for (int y = rect.y; y < y1;) {
      const int band_end = std::min(y1, (y / kTile + 1) * kTile);
      const std::uint8_t* row = drawn_.data() + static_cast<std::size_t>(y / kTile) * columns_;
      for (int c = rect.x / kTile, last = (x1 - 1) / kTile; c <= last;) {
        if (row[c] == 0) {
          ++c;
          continue;
        }
        const int from = c;
        while (c <= last && row[c] != 0)
          ++c;
        const int x0 = std::max(rect.x, from * kTile), x_end = std::min(x1, c * kTile);
        drawn(Rect{x0, y, x_end - x0, band_end - y});
      }
      y = band_end;
    }
  }

 private:
  static constexpr int kTile = 16;
  // Clears the margin's pixels of tiles c0 to c1 - 1 of row r; streamed past the caches when
  // stream.
  void clear(int c0, int c1, int r, bool stream);
  // The tiles of c0 to c1 of row r not cleared yet, cleared, in runs.
  void clear_runs(int c0, int c1, int r, bool stream);

  std::uint8_t* pixels_ = nullptr;
  std::ptrdiff_t stride_ = 0;
  int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
  std::uint32_t black_ = 0;
  Rect picture_;
  std::vector<std::uint8_t> cleared_;  // a byte a tile: its margin cleared
  std::vector<std::uint8_t> drawn_;    // a byte a tile: drawn on, or part of the picture
};

}  // namespace player
