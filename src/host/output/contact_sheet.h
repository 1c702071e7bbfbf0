// The contact sheet: one chosen frame of every scene and transition of a whole run, in a grid of
// 4:3 cells, each labelled with its frame number and what it shows, written as one RGB PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/vga.h"
#include "host/frame/frame_image.h"
#include "host/output/output.h"

namespace host {

struct SheetEntry {
  std::uint64_t frame;
  const char* label;
};

// The frames of the sheet, in the order they are shown.
const std::vector<SheetEntry>& SheetEntries();

inline constexpr int kSheetColumns = 4;
inline constexpr int kSheetCellWidth = 320, kSheetCellHeight = 240;

// The sheet's size in pixels for a number of entries, and the top left corner of a cell's
// picture.
int SheetWidth();
int SheetHeight(std::size_t entries);
struct CellOrigin {
  int x = 0, y = 0;
};
CellOrigin CellAt(std::size_t index);

// A frame's image into a cell (RGB rows of stride bytes): pixel for pixel by nearest-neighbour when
// it grows (the 320 x 200 mode repeats every fifth row), so that the sheet shows the frames' own
// colours and stays small; averaged over each cell pixel's area when it shrinks (the text screen).
void CellImage(const IndexedImage& image, std::uint8_t* out, std::size_t stride);

class ContactSheet : public Output {
 public:
  // A sheet of the cells whose frames the run reaches, those up to last_frame (a --range's end);
  // throws HostError when the name can't be written or no cell's frame lies in the run.
  explicit ContactSheet(std::string path, std::uint64_t last_frame = UINT64_MAX);
  void Show(const vga::Frame& frame) override { ShowView(vga::ViewOf(frame)); }
  bool TakesViews() const override { return true; }
  void ShowView(const vga::FrameView& frame) override;
  // Writes the PNG (cells of frames not reached, after a quit, stay dark); throws HostError when
  // it cannot be written, or when no cell's frame came (no file is written then). Once only.
  void Finish() override;

 private:
  std::string path_;
  std::vector<std::uint8_t> rgb_;
  vga::Frame frame_;
  IndexedImage image_;
  std::size_t count_ = 0;  // the entries the sheet holds, the first of SheetEntries()
  std::size_t cells_ = 0;  // filled
  bool finished_ = false;
};

}  // namespace host
