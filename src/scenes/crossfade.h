// Scene 8: one raw screen under two palettes that fade into each other and back, endlessly,
// while a red-to-yellow ramp in entries 1 to 10 turns.
#pragma once

void CrossfadeSetup();
void CrossfadeStep();
