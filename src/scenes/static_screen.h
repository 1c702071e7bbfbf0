// Scenes 9 to 12: grey noise that crackles as its levels turn, with a picture that flashes into
// colour and back every 800 ticks (scenes 10 and 12) and a second one that comes to stay
// (scene 11).
#pragma once

void StaticSetup();
void StaticStep();
