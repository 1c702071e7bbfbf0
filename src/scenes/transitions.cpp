// The transitions the script runs between scenes: the shutter that closes the band under the
// logo while the palette turns, the fade-out that keeps the outgoing scene animating and then
// clears every page, and the row and column wipes, which never wait for the retrace and paint
// in whatever colours the table holds (FrameCounter's low byte is the colour).
#include "scenes/transitions.h"

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/lines.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"

namespace {

void row(int y, std::uint8_t colour) {
  DrawLine(0, static_cast<std::int16_t>(y), 319, static_cast<std::int16_t>(y), colour, VgaScreen);
}

void column(int x, std::uint8_t colour) {
  DrawLine(static_cast<std::int16_t>(x), 0, static_cast<std::int16_t>(x), 199, colour, VgaScreen);
}

void turn_and_show() {
  RotateDown(MainPalette, 1, 254);
  ShowPalette(MainPalette);
}

}  // namespace

void ShutterWipe() {
  // Every second row from 45 down to 177, then the rows between from 178 up to 46: 134 rows.
  int y = 45;
  do {
    row(y, 0);
    y += 2;
    turn_and_show();
  } while (y < 179);
  y -= 1;
  do {
    row(y, 0);
    y -= 2;
    turn_and_show();
  } while (y > 45);
}

void FadeOutScene() {
  ReadPalette(MainPalette);
  // 64 steps although 63 reach black: the scene's routine shows the palette, so the last step
  // shows black once more.
  for (int step = 0; step < 64; ++step) {
    for (std::uint8_t& component : MainPalette)
      if (component > 0) --component;
    switch (SceneNumber) {
      case 4:
        DiamondStep();
        break;
      case 5:
        PictureOneStep();
        break;
      case 6:
      case 7:  // not RainbowStep: no new colour may enter while the palette fades
        PictureTwoStep();
        break;
      default:
        break;
    }
  }
  ClearScreen(0, VgaScreen);
  ClearScreen(0, VScreen1);
  ClearScreen(0, VScreen2);
}

void PaintWipeRows() {
  FrameCounter = 1;
  for (int y = 0; y < 200; ++y) {
    row(y, static_cast<std::uint8_t>(FrameCounter));
    if (++FrameCounter > 10) FrameCounter = 1;
  }
}

void PaintWipeColumns() {
  FrameCounter = 1;
  for (int x = 0; x < 320; ++x) {
    column(x, static_cast<std::uint8_t>(FrameCounter));
    if (++FrameCounter > 15) FrameCounter = 1;
  }
}

void RowWipe() {
  PaintWipeRows();
  for (int y = 0; y < 200; ++y)
    row(y, 0);
}

void ColumnWipe() {
  PaintWipeColumns();
  for (int x = 0; x < 320; ++x)
    column(x, 0);
}
