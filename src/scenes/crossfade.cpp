// crossfade: to be written.
#include "scenes/crossfade.h"

// Placeholder definitions until this file is written.
void CrossfadeSetup() {}
void CrossfadeStep() {}
