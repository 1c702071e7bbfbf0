// Pages, the mode switch and the drawing primitives.
#include "gfx/pages.h"

#include <cstdlib>
#include <cstring>

#include "gfx/vga.h"
#include "runtime/runtime.h"

// Keeps a small table of heap pages beside the adapter's own display memory and draws into either
// through plain byte pointers. StartGraphics fills the slots before drawing on an off-screen page
// can begin, and StopGraphics empties them again. VScreen1 and VScreen2 are references into this
// table, so they follow each change of a slot's handle.
std::array<PageSlot, kPageSlots + 1> PageTable{};
std::uint8_t PageCount = 0;
PageHandle const VgaScreen = vga::GraphicsMemory();

namespace {

// Pixel (319, 199) gives 63999, the last byte of a page; the cast wraps the result to 16 bits and
// does not clip.
inline int offset_of(int x, int y) {
  return static_cast<std::uint16_t>(x + vga::kScreenWidth * y);
}

}  // namespace

void StartGraphics(std::uint8_t count) {
  // The count is stored as given, so a value above 8 takes only 8 pages and StopGraphics needs the
  // same double bound.
  PageCount = count;
  // All allocations come before the mode switch, so a shortage leaves the text screen showing.
  for (int i = 1; i <= count && i <= kPageSlots; ++i) {
    PageTable[i].block = runtime::GetMem(kPageBytes, "StartGraphics");
    PageTable[i].handle = PageTable[i].block;
  }
  // SetMode also blanks the display memory and loads the mode's default colour table, so colours
  // set earlier are lost.
  vga::SetMode(vga::kModeGraphics);
}

void ResetPages() {
  PageTable = {};
  PageCount = 0;
}

void StopGraphics() {
  for (int i = 1; i <= PageCount && i <= kPageSlots; ++i) {
    runtime::FreeMem(PageTable[i].block, kPageBytes);
    PageTable[i] = PageSlot{};
  }
  vga::SetMode(vga::kModeText);
}

void ClearScreen(std::uint8_t colour, PageHandle page) {
  std::memset(page, colour, kPageBytes);
}

void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour, PageHandle page) {
  page[offset_of(x, y)] = colour;
}

void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::uint8_t colour, PageHandle page) {
  const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
  const int sx = x1 > x2 ? -1 : 1, sy = y1 > y2 ? -1 : 1;
  int n, e, straight_e, diagonal_e, straight_x, straight_y;
  if (dx >= dy) {  // x-major, 45 degrees included
    n = dx + 1;
    // The sign of e picks a straight or a diagonal step: (0,0) to (4,2) starts at e = 0 and sets
    // (0,0), (1,1), (2,1), (3,2), (4,2).
    e = 2 * dy - dx;
    straight_e = 2 * dy;
    diagonal_e = 2 * (dy - dx);
    straight_x = sx;
    straight_y = 0;
  } else {
    n = dy + 1;
    e = 2 * dx - dy;
    straight_e = 2 * dx;
    diagonal_e = 2 * (dx - dy);
    straight_x = 0;
    straight_y = sy;
  }
  // The position is kept as coordinates as well as an offset so that a pixel off the page is
  // never written (an end point off the page draws only the part of the line on it).
  int x = x1, y = y1;
  int offset = x1 + vga::kScreenWidth * y1;
  // With both ends on the page every pixel between them is too, which spares the test per pixel.
  const bool on_page = x1 >= 0 && x1 < vga::kScreenWidth && y1 >= 0 && y1 < vga::kScreenHeight &&
                       x2 >= 0 && x2 < vga::kScreenWidth && y2 >= 0 && y2 < vga::kScreenHeight;
  for (int i = 0; i < n; ++i) {
    if (on_page || (x >= 0 && x < vga::kScreenWidth && y >= 0 && y < vga::kScreenHeight))
      page[offset] = colour;
    if (e < 0) {
      x += straight_x;
      y += straight_y;
      offset += straight_x + vga::kScreenWidth * straight_y;
      e += straight_e;
    } else {
      x += sx;
      y += sy;
      offset += sx + vga::kScreenWidth * sy;
      e += diagonal_e;
    }
  }
}

void CopyRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, PageHandle from,
              PageHandle to) {
  const int w = x2 - x1;
  if (w <= 0) return;
  for (int y = y1; y < y2; ++y) {
    const int o = offset_of(x1, y);
    std::memcpy(to + o, from + o, static_cast<std::size_t>(w));
  }
}

void CopyBoxEdge(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 PageHandle from, PageHandle to) {
  // x2 must not be less than x1, because the width becomes an unsigned size.
  const auto w = static_cast<std::size_t>(x2 - x1);
  std::memcpy(to + offset_of(x1, y1), from + offset_of(x1, y1), w);
  for (int y = y1 + 1; y <= y2; ++y) {
    const int right = offset_of(x2 - 1, y), left = offset_of(x1, y);
    to[right] = from[right];
    to[left] = from[left];
  }
  std::memcpy(to + offset_of(x1, y2), from + offset_of(x1, y2), w);
}

void CopyScreen(PageHandle from, PageHandle to) {
  std::memcpy(to, from, kPageBytes);
}
