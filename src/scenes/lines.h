// Scene 3, the fan of bouncing lines, and scene 4, the bouncing diamond's trail: drawn on the
// display once a tick and never erased, while the palette turns.
#pragma once

#include <cstdint>

extern std::uint16_t LineX1, LineY1, LineX2, LineY2;
extern std::int8_t LineStepX1, LineStepY1, LineStepX2, LineStepY2;
extern std::uint8_t LineColor;

extern std::uint16_t DiamondX, DiamondY, DiamondSize;
extern std::int8_t DiamondStepX, DiamondStepY;
extern std::uint8_t DiamondColor;

void LinesInit();
void LinesStep();
void DiamondInit();
void DiamondStep();
