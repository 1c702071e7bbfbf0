// The X-ray of a run, a frame at a time: each frame against the one before, the colour table's
// change as operations (see change.h) and the pixels whose colour index changed, with the
// message strip (rows 180 to 191 of the graphics screen) counted apart from the rest.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/vga.h"
#include "xray/change_memo.h"

namespace xray {

inline constexpr int kStripFirstRow = 180;
inline constexpr int kStripLastRow = 191;

// Pixels x0..x1, y0..y1, both included; empty when nothing is in it.
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
  void Add(int x, int y);
  bool operator==(const Box&) const = default;
};

struct PixelChange {
  std::uint32_t pixels = 0;        // changed pixels outside the strip
  std::uint32_t strip_pixels = 0;  // changed pixels in the strip
  Box box, strip_box;              // where they are
};

// The pixels of two frames that differ: colour indices in mode 13h, the pixels the adapter draws
// from the text screen (720 x 400) in mode 03h; every pixel of after when the mode changed.
PixelChange ComparePixels(const vga::FrameView& before, const vga::FrameView& after);

struct FrameChange {
  std::uint64_t frame = 0;
  std::uint8_t mode = vga::kModeText;
  Ops ops;
  PixelChange pixels;
};

// Takes the frames of a run in order. The first frame is described against black: one set of
// the whole table, every pixel changed.
class Analyser {
 public:
  const FrameChange& Next(const vga::FrameView& frame);
  const Table& table() const { return previous_.dac; }

 private:
  vga::Frame previous_{};
  bool have_previous_ = false;
  Ops shape_;  // the last description with operations, whose ranges are kept while they fit
  FrameChange change_;
  ChangeMemo memo_;
};

}  // namespace xray
