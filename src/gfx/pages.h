// Display pages and drawing: the mode switch, off-screen pages beside the displayed one, and the
// primitives every effect draws with. A page is 64000 colour indices, pixel (x, y) at byte
// x + 320 * y. Nothing here clips or tests its arguments, except DrawLine, which sets no pixel
// off the page; callers keep their coordinates on the page.
#pragma once

#include <array>
#include <cstdint>

using PageHandle = std::uint8_t*;

struct PageSlot {
  std::uint8_t* block = nullptr;  // the heap block of 64000 bytes
  PageHandle handle = nullptr;
};

inline constexpr int kPageBytes = 64000;
inline constexpr int kPageSlots = 8;

// Slots 1 to 8 (slot 0 is not used).
extern std::array<PageSlot, kPageSlots + 1> PageTable;
extern std::uint8_t PageCount;

// The displayed page: the adapter's own memory.
extern PageHandle const VgaScreen;
// The off-screen pages of slots 1 and 2.
inline PageHandle& VScreen1 = PageTable[1].handle;
inline PageHandle& VScreen2 = PageTable[2].handle;

// No page taken: every slot empty (the blocks are the run time's to release).
void ResetPages();

void StartGraphics(std::uint8_t count);
void StopGraphics();
void ClearScreen(std::uint8_t colour, PageHandle page);
void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour, PageHandle page);
void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
              std::uint8_t colour, PageHandle page);
// Columns x1 to x2 - 1 of rows y1 to y2 - 1.
void CopyRect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, PageHandle from,
              PageHandle to);
// The outline of columns x1 to x2 - 1 and rows y1 to y2: the right edge is column x2 - 1, the
// bottom edge row y2 itself.
void CopyBoxEdge(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 PageHandle from, PageHandle to);
void CopyScreen(PageHandle from, PageHandle to);
