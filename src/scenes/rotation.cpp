// rotation: to be written.
#include "scenes/rotation.h"

// Placeholder definitions until this file is written.
std::uint8_t DirectionCounter = 0;
void RotateDown(Palette&, std::uint8_t, std::uint8_t) {}
void RotateUp(Palette&, std::uint8_t, std::uint8_t) {}
void BoxReveal(PaletteStep) {}
void LogoCycleStep() {}
void PictureOneSetup() {}
void PictureOneStep() {}
void PictureTwoSetup() {}
void PictureTwoStep() {}
