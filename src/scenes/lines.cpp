// lines: to be written.
#include "scenes/lines.h"

// Placeholder definitions until this file is written.
std::uint16_t LineX1, LineY1, LineX2, LineY2;
std::int8_t LineStepX1, LineStepY1, LineStepX2, LineStepY2;
std::uint8_t LineColor;
std::uint16_t DiamondX, DiamondY, DiamondSize;
std::int8_t DiamondStepX, DiamondStepY;
std::uint8_t DiamondColor;
void LinesInit() {}
void LinesStep() {}
void DiamondInit() {}
void DiamondStep() {}
