// The contact sheet: the chosen frames, put into their cells as they arrive, labels drawn
// with the text screen's own console glyphs (through vga::RenderText, so no font is needed
// beyond the adapter's), and the whole encoded as an RGB PNG and written as one file.
#include "host/output/contact_sheet.h"

#include <algorithm>
#include <cstring>

#include "host/error/host_error.h"
#include "host/frame/area_scaler.h"
#include "host/output/output_file.h"
#include "host/png/rgb_png.h"
#include "player/chapters.h"

namespace host {
namespace {

constexpr int kMargin = 8;
constexpr int kLabelHeight = 2 * vga::kCellHeight + 8;
constexpr int kTitleHeight = vga::kCellHeight + 2 * kMargin;
constexpr std::uint8_t kBackground[3] = {24, 24, 32};
constexpr std::uint8_t kInk[3] = {230, 230, 230};
constexpr std::uint8_t kDim[3] = {150, 150, 165};

// Draws text in the 9 x 16 console glyphs, clipped to max_w pixels.
void draw_text(std::vector<std::uint8_t>& rgb, int x0, int y0, int max_w, const std::string& text,
               const std::uint8_t colour[3]) {
  vga::Frame frame;
  frame.mode = vga::kModeText;
  const int chars = std::min<int>(static_cast<int>(text.size()), vga::kTextColumns);
  for (int i = 0; i < chars; ++i) {
    frame.text[2 * i] = static_cast<std::uint8_t>(text[i]);
    frame.text[2 * i + 1] = 0x0F;
  }
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(vga::kTextWidth) * vga::kTextHeight);
  vga::RenderText(frame, screen.data());
  const int width = std::min(chars * vga::kCellWidth, max_w);
  for (int y = 0; y < vga::kCellHeight; ++y) {
    for (int x = 0; x < width; ++x) {
      if (screen[static_cast<std::size_t>(y) * vga::kTextWidth + x] == 0) continue;
      std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y0 + y) * SheetWidth() + x0 + x) * 3;
      std::memcpy(p, colour, 3);
    }
  }
}

}  // namespace

const std::vector<SheetEntry>& SheetEntries() {
  static const std::vector<SheetEntry> entries = [] {
    std::vector<SheetEntry> list;
    for (const player::Chapter& chapter : player::Chapters())
      list.push_back({chapter.sheet_frame, chapter.name});
    return list;
  }();
  return entries;
}

void CellImage(const IndexedImage& image, std::uint8_t* out, std::size_t stride) {
  if (image.width > kSheetCellWidth || image.height > kSheetCellHeight) {
    ScaleToRgb(image, kSheetCellWidth, kSheetCellHeight, out, stride);
    return;
  }
  for (int y = 0; y < kSheetCellHeight; ++y) {
    const int sy = (2 * y + 1) * image.height / (2 * kSheetCellHeight);
    const std::uint8_t* from = image.pixels.data() + static_cast<std::size_t>(sy) * image.width;
    std::uint8_t* to = out + static_cast<std::size_t>(y) * stride;
    for (int x = 0; x < kSheetCellWidth; ++x) {
      const int sx = (2 * x + 1) * image.width / (2 * kSheetCellWidth);
      std::memcpy(to + 3 * x, image.rgb.data() + 3 * from[sx], 3);
    }
  }
}

int SheetWidth() {
  return kSheetColumns * (kSheetCellWidth + kMargin) + kMargin;
}

CellOrigin CellAt(std::size_t index) {
  return {kMargin + static_cast<int>(index % kSheetColumns) * (kSheetCellWidth + kMargin),
          kTitleHeight + static_cast<int>(index / kSheetColumns) *
                             (kSheetCellHeight + kLabelHeight + kMargin)};
}

int SheetHeight(std::size_t entries) {
  const int rows = static_cast<int>((entries + kSheetColumns - 1) / kSheetColumns);
  return kTitleHeight + rows * (kSheetCellHeight + kLabelHeight + kMargin);
}

ContactSheet::ContactSheet(std::string path, std::uint64_t last_frame) : path_(std::move(path)) {
  CheckOutputFile(path_);
  const auto& entries = SheetEntries();
  while (count_ < entries.size() && entries[count_].frame <= last_frame)
    ++count_;
  if (count_ == 0) throw NothingWritten(path_, entries.front().frame);
  const int width = SheetWidth(), height = SheetHeight(count_);
  rgb_.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < rgb_.size(); i += 3)
    std::memcpy(&rgb_[i], kBackground, 3);
  draw_text(rgb_, kMargin, kMargin, width - 2 * kMargin,
            "QUENTARIBOL - one frame of every scene and transition", kInk);
  for (std::size_t i = 0; i < count_; ++i) {
    const auto [x, y] = CellAt(i);
    for (int row = 0; row < kSheetCellHeight; ++row)
      std::memset(&rgb_[(static_cast<std::size_t>(y + row) * width + x) * 3], 0,
                  kSheetCellWidth * 3);
    draw_text(rgb_, x, y + kSheetCellHeight + 4, kSheetCellWidth, entries[i].label, kInk);
    draw_text(rgb_, x, y + kSheetCellHeight + 4 + vga::kCellHeight, kSheetCellWidth,
              "frame " + std::to_string(entries[i].frame), kDim);
  }
}

void ContactSheet::ShowView(const vga::FrameView& frame) {
  const auto& entries = SheetEntries();
  for (std::size_t i = 0; i < count_; ++i) {
    if (entries[i].frame != frame.number) continue;
    vga::CopyFrame(frame, frame_);
    ToIndexedImage(frame_, image_);
    const auto [x, y] = CellAt(i);
    CellImage(image_, &rgb_[(static_cast<std::size_t>(y) * SheetWidth() + x) * 3],
              static_cast<std::size_t>(SheetWidth()) * 3);
    ++cells_;
  }
}

void ContactSheet::Finish() {
  if (finished_) return;
  finished_ = true;
  if (cells_ == 0) throw NothingWritten(path_, SheetEntries().front().frame);
  const int width = SheetWidth();
  const std::vector<std::uint8_t> png =
      EncodeRgbPng(width, SheetHeight(count_), rgb_.data(), static_cast<std::size_t>(width) * 3);
  if (png.empty()) throw HostError{"cannot write " + path_ + ": the PNG could not be encoded"};
  std::string error;
  if (!WriteWholeFile(path_, png.data(), png.size(), error)) throw HostError{error};
}

}  // namespace host
