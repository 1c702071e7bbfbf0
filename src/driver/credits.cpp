// The credits roll: the last picture goes on the display once, then each line of the credits
// rises through columns 95 to 224 in 13 one-row steps while lightning may light entries 201 to
// 204 (and sometimes the background) for one frame between lines.
#include "driver/credits.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "font/font.h"
#include "gfx/pages.h"
#include "gfx/palette.h"
#include "picture/picture.h"
#include "scenes/program_state.h"

namespace {

constexpr int kColumnLeft = 95;
constexpr int kColumnWidth = 130;
constexpr int kTextSteps = 11;
constexpr int kPlainSteps = 2;

constexpr std::array<std::string_view, 24> kCredits = {
    "Credits:",
    " ",
    "Everything done by",
    "Morlindrake",
    " ",
    "Thanks to:",
    " ",
    "Kelvorn (Umbrathe)",
    "Tessik (ZQT)",
    "(for tuts...)",
    "Pemberl",
    "(for sugestions)",
    "Dorvan",
    "(for english)",
    " ",
    "Greets to:",
    " ",
    "Umbrathe",
    "ZQT",
    "Hollowen",
    "Mardra",
    "Ossivane",
    "And everybody I",
    "forgot...",
};
// Enough blank lines to carry the last line of text out of the top of the column.
constexpr int kBlankLines = 18;

void lightning_off() {
  for (int e = 201; e <= 204; ++e)
    SetEntry(MainPalette, static_cast<std::uint8_t>(e), 0, 0, 0);
}

// Rows 0 to 198 of the column move up one row; row 199 is never written, so the rows that enter
// at the bottom repeat the picture's last row.
void shift_column() {
  for (int y = 0; y < 199; ++y) {
    std::memcpy(VScreen1 + kColumnLeft + 320 * y, VScreen1 + kColumnLeft + 320 * (y + 1),
                kColumnWidth);
  }
}

void show_column() {
  WaitRetrace();
  CopyRect(kColumnLeft, 0, kColumnLeft + kColumnWidth, 199, VScreen1, VgaScreen);
}

}  // namespace

void CreditsSetup() {
  LoadPicture("mirran.011", 1, VScreen1);
  ReadPalette(MainPalette);
  lightning_off();
  ShowPalette(MainPalette);
  CopyScreen(VScreen1, VgaScreen);
  FlashFlag = 0;
}

void CreditLine(std::string_view text) {
  const std::string line(text.substr(0, 255));

  if (FlashFlag != 0) {
    lightning_off();
    SetEntry(MainPalette, 0, 0, 0, 0);
    FlashFlag = 0;
    ShowPalette(MainPalette);
  }

  // Each step draws the line one row higher, exactly where the shift has just moved it.
  for (int i = 1; i <= kTextSteps; ++i) {
    shift_column();
    WriteTextShadedHigh(kColumnLeft, static_cast<std::int16_t>(200 - i), line, VScreen1);
    show_column();
  }
  for (int i = 1; i <= kPlainSteps; ++i) {
    shift_column();
    show_column();
  }

  if (Random(100) > 70) {
    SetEntry(MainPalette, 201, 63, 63, 63);
    SetEntry(MainPalette, 202, 31, 31, 63);
    SetEntry(MainPalette, 203, 0, 0, 63);
    SetEntry(MainPalette, 204, 0, 0, 31);
    if (Random(100) > 80) SetEntry(MainPalette, 0, 63, 63, 63);
    FlashFlag = 1;
    ShowPalette(MainPalette);
  }
}

void RollCredits() {
  for (std::string_view line : kCredits)
    CreditLine(line);
  for (int i = 0; i < kBlankLines; ++i)
    CreditLine(" ");
}
