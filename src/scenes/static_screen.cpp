// static_screen: to be written.
#include "scenes/static_screen.h"

// Placeholder definitions until this file is written.
void StaticSetup() {}
void StaticStep() {}
