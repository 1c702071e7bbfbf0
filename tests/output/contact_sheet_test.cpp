// The contact sheet as the program writes it: an RGB PNG of the sheet's size with every cell
// filled from its frame, and a one-line failure when it cannot be written.
#include <gtest/gtest.h>

#include <png.h>

#include "driver/entry.h"
#include "host/output/contact_sheet.h"
#include "support/png_file.h"
#include "support/process.h"

namespace {

TEST(ContactSheet, EntriesAreFramesOfTheRunInOrder) {
  const auto& entries = host::SheetEntries();
  ASSERT_FALSE(entries.empty());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_LE(entries[i].frame, kDemoFrames) << entries[i].label;
    if (i > 0) {
      EXPECT_GT(entries[i].frame, entries[i - 1].frame) << entries[i].label;
    }
  }
}

// The cells of the sheet that show nothing but black.
std::vector<std::uint64_t> dark_cells(const qbtest::PngFile& png, std::size_t cells) {
  std::vector<std::uint64_t> dark;
  const auto& entries = host::SheetEntries();
  for (std::size_t i = 0; i < cells; ++i) {
    const auto [x0, y0] = host::CellAt(i);
    bool lit = false;
    for (int y = y0; y < y0 + host::kSheetCellHeight && !lit; ++y) {
      for (int x = x0; x < x0 + host::kSheetCellWidth && !lit; ++x) {
        const std::uint8_t* p = &png.pixels[(static_cast<std::size_t>(y) * png.width + x) * 3];
        lit = p[0] != 0 || p[1] != 0 || p[2] != 0;
      }
    }
    if (!lit) dark.push_back(entries[i].frame);
  }
  return dark;
}

TEST(ContactSheetProgram, EveryCellHoldsItsFrame) {
  const auto sheet = qbtest::TempDir() / "sheet.png";
  const auto r = qbtest::Run(qbtest::Quentaribol({"--contact-sheet", sheet.string()}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const qbtest::PngFile png = qbtest::ReadPng(sheet);
  EXPECT_EQ(png.colour_type, PNG_COLOR_TYPE_RGB);
  ASSERT_EQ(png.width, host::SheetWidth());
  ASSERT_EQ(png.height, host::SheetHeight(host::SheetEntries().size()));
  ASSERT_FALSE(png.pixels.empty());
  // A cell starts black; each of the chosen frames shows something.
  EXPECT_EQ(dark_cells(png, host::SheetEntries().size()), std::vector<std::uint64_t>{});
}

// A run that --range ends early holds the cells of the frames it reached, every one of them
// filled; one that ends before the first cell's frame is refused with one line, before it runs.
TEST(ContactSheetProgram, ARangeKeepsTheCellsItRuns) {
  const auto& entries = host::SheetEntries();
  ASSERT_GE(entries.size(), 4u);
  const struct {
    std::uint64_t last;
    std::size_t cells;
  } cases[] = {
      {entries[2].frame, 3},
      {entries[3].frame - 1, 3},
      {entries[0].frame - 1, 0},
  };
  for (const auto& c : cases) {
    if (c.last == 0) continue;  // the first cell is frame 1: no run ends before it
    SCOPED_TRACE(c.last);
    const auto dir = qbtest::TempDir();
    const auto r = qbtest::Run(qbtest::Quentaribol(
        {"--contact-sheet", (dir / "s.png").string(), "--range", "1-" + std::to_string(c.last)}));
    if (c.cells == 0) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_NE(r.err.find("nothing was written to"), std::string::npos) << r.err;
      EXPECT_TRUE(std::filesystem::is_empty(dir));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const qbtest::PngFile png = qbtest::ReadPng(dir / "s.png");
    ASSERT_EQ(png.height, host::SheetHeight(c.cells));
    ASSERT_FALSE(png.pixels.empty());
    EXPECT_EQ(dark_cells(png, c.cells), std::vector<std::uint64_t>{});
  }
}

TEST(ContactSheetProgram, AnUnwritableFileIsOneLine) {
  const auto r = qbtest::Run(qbtest::Quentaribol(
      {"--contact-sheet", (qbtest::TempDir() / "none" / "sheet.png").string()}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("sheet.png"), std::string::npos) << r.err;
}

}  // namespace
