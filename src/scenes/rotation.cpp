// Palette rotation, the growing-box reveal and the scenes of rotation alone: the cycling logo
// (scene 2), picture one with its bands 1..120 and 128..253 turning against each other (scene 5)
// and picture two turning 1..255 as a whole (scene 6).
#include "scenes/rotation.h"

#include <cstring>

#include "gfx/pages.h"
#include "picture/picture.h"
#include "scenes/program_state.h"

std::uint8_t DirectionCounter = 0;

void RotateDown(Palette& palette, std::uint8_t first, std::uint8_t last) {
  if (first > last) return;
  std::uint8_t spare[3];
  std::uint8_t* base = palette.data();
  std::memcpy(spare, base + 3 * first, 3);
  std::memmove(base + 3 * first, base + 3 * (first + 1),
               3 * static_cast<std::size_t>(last - first));
  std::memcpy(base + 3 * last, spare, 3);
}

void RotateUp(Palette& palette, std::uint8_t first, std::uint8_t last) {
  if (first > last) return;
  std::uint8_t spare[3];
  std::uint8_t* base = palette.data();
  std::memcpy(spare, base + 3 * last, 3);
  std::memmove(base + 3 * (first + 1), base + 3 * first,
               3 * static_cast<std::size_t>(last - first));
  std::memcpy(base + 3 * first, spare, 3);
}

void BoxReveal(PaletteStep palette_step) {
  // Outline k spans columns k..318-k and rows k..199-k: from a two-row slit in the middle out to
  // the whole page but column 319, which no outline reaches.
  for (int k = 99; k >= 0; --k) {
    CopyBoxEdge(static_cast<std::int16_t>(k), static_cast<std::int16_t>(k),
                static_cast<std::int16_t>(319 - k), static_cast<std::int16_t>(199 - k), VScreen1,
                VgaScreen);
    palette_step();
    WaitRetrace();
    ShowPalette(MainPalette);
  }
}

void LogoCycleStep() {
  RotateDown(MainPalette, 1, 254);
  WaitRetrace();
  ShowPalette(MainPalette);
}

namespace {

void picture_one_turn() {
  RotateDown(MainPalette, 1, 120);
  RotateUp(MainPalette, 128, 253);
}

void picture_one_turn_back() {
  RotateUp(MainPalette, 1, 120);
  RotateDown(MainPalette, 128, 253);
}

void picture_two_turn() {
  RotateDown(MainPalette, 1, 255);
}

// The picture's bottom 20 rows would otherwise be revealed and carried into the message strip.
void clear_strip_rows() {
  for (int y = 180; y <= 199; ++y) {
    const auto row = static_cast<std::int16_t>(y);
    DrawLine(0, row, 319, row, 0, VScreen1);
  }
}

}  // namespace

void PictureOneSetup() {
  LoadPicture("mirran.000", 1, VScreen1);
  clear_strip_rows();
  ReadPalette(MainPalette);
  // The reveal turns as the first half of the scene's cycle but leaves the counter alone.
  BoxReveal(picture_one_turn);
}

void PictureOneStep() {
  if (DirectionCounter < 128) {
    picture_one_turn();
  } else {
    picture_one_turn_back();
  }
  ++DirectionCounter;
  WaitRetrace();
  ShowPalette(MainPalette);
}

void PictureTwoSetup() {
  LoadPicture("mirran.001", 1, VScreen1);
  clear_strip_rows();
  // Picture two is shown in the colours of its separate palette file, with entry 0 black
  // whatever that file holds there.
  ShowPalette(PictureTwoPalette);
  SetColor(0, 0, 0, 0);
  ReadPalette(MainPalette);
  BoxReveal(picture_two_turn);
}

void PictureTwoStep() {
  picture_two_turn();
  WaitRetrace();
  ShowPalette(MainPalette);
}
