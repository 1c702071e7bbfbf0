// transitions: to be written.
#include "scenes/transitions.h"

// Placeholder definitions until this file is written.
void ShutterWipe() {}
void FadeOutScene() {}
void RowWipe() {}
void ColumnWipe() {}
