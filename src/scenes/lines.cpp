// Scenes 3 and 4: a line whose ends bounce inside a box, drawn once a tick and never erased
// (cleared with new random speeds every 600 ticks), and a small diamond bouncing diagonally the
// same way. Both draw on the display only and turn entries 1 to 254 of MainPalette every tick.
//
// Coordinates are 16-bit and wrap; steps are signed bytes added with their sign. The bounce
// compares a coordinate as unsigned, so one that went below 0 reads as above the upper limit:
// either way its step is negated.
#include "scenes/lines.h"

#include <cstring>

#include "gfx/pages.h"
#include "gfx/palette.h"
#include "scenes/program_state.h"
#include "scenes/rotation.h"

std::uint16_t LineX1, LineY1, LineX2, LineY2;
std::int8_t LineStepX1, LineStepY1, LineStepX2, LineStepY2;
std::uint8_t LineColor;
std::uint16_t DiamondX, DiamondY, DiamondSize;
std::int8_t DiamondStepX, DiamondStepY;
std::uint8_t DiamondColor;

namespace {

constexpr int kLinesClearFirstRow = 45;
constexpr int kLinesClearLastRow = 180;
constexpr std::uint16_t kLinesClearPeriod = 600;

void move(std::uint16_t& coordinate, std::int8_t step) {
  coordinate = static_cast<std::uint16_t>(coordinate + step);
}

// A value equal to a limit keeps its direction.
void bounce(std::uint16_t coordinate, std::int8_t& step, std::uint16_t lower, std::uint16_t upper) {
  if (coordinate < lower || coordinate > upper) step = static_cast<std::int8_t>(-step);
}

// 3 - Random(6) gives +3, +2, +1, 0, -1, -2; a step of 0 would freeze the end, so it becomes +1.
std::int8_t new_step() {
  const int step = 3 - Random(6);
  return static_cast<std::int8_t>(step == 0 ? 1 : step);
}

void draw_line(std::uint16_t x1, std::uint16_t y1, std::uint16_t x2, std::uint16_t y2,
               std::uint8_t colour) {
  DrawLine(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
           static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), colour, VgaScreen);
}

}  // namespace

void LinesInit() {
  LineX1 = 180;
  LineY1 = 100;
  LineX2 = 150;
  LineY2 = 140;
  LineStepX1 = 2;
  LineStepY1 = -2;
  LineStepX2 = 2;
  LineStepY2 = 2;
  LineColor = 2;
  FrameCounter = 1;
}

void LinesStep() {
  draw_line(LineX1, LineY1, LineX2, LineY2, LineColor);

  move(LineX1, LineStepX1);
  move(LineY1, LineStepY1);
  move(LineX2, LineStepX2);
  move(LineY2, LineStepY2);

  bounce(LineX1, LineStepX1, 4, 315);
  bounce(LineY1, LineStepY1, 50, 175);
  bounce(LineX2, LineStepX2, 4, 315);
  bounce(LineY2, LineStepY2, 50, 175);

  // 253 colours against the rotation's 254 entries, so the fan's colours drift through it.
  if (LineColor == 254) LineColor = 1;
  ++LineColor;

  ++FrameCounter;
  if (FrameCounter > kLinesClearPeriod) {
    std::memset(VgaScreen + kLinesClearFirstRow * 320, 0,
                (kLinesClearLastRow - kLinesClearFirstRow + 1) * 320);
    // The new steps replace those just negated by the bounce.
    LineStepX1 = new_step();
    LineStepY1 = new_step();
    LineStepX2 = new_step();
    LineStepY2 = new_step();
    FrameCounter = 1;
  }

  RotateUp(MainPalette, 1, 254);
  ShowPalette(MainPalette);
}

void DiamondInit() {
  DiamondX = 160;
  DiamondY = 65;
  DiamondSize = 5;
  DiamondStepX = 1;
  DiamondStepY = -1;
  DiamondColor = 1;
}

void DiamondStep() {
  const std::uint16_t x = DiamondX, y = DiamondY, s = DiamondSize;
  const auto at = [](int v) { return static_cast<std::uint16_t>(v); };
  const std::uint8_t c = DiamondColor;
  draw_line(x, y, at(x + s), at(y + s), c);
  draw_line(x, y, at(x - s), at(y + s), c);
  draw_line(at(x - s), at(y + s), x, at(y + 2 * s), c);
  draw_line(at(x + s), at(y + s), x, at(y + 2 * s), c);

  move(DiamondX, DiamondStepX);
  move(DiamondY, DiamondStepY);

  bounce(DiamondX, DiamondStepX, 8, 310);
  bounce(DiamondY, DiamondStepY, 50, 165);

  // 254 colours, the same cycle as the rotation: each new diamond shows the same colour.
  if (DiamondColor == 254) DiamondColor = 0;
  ++DiamondColor;

  RotateUp(MainPalette, 1, 254);
  ShowPalette(MainPalette);
}
