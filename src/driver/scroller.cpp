// scroller: to be written.
#include "driver/scroller.h"

// Placeholder definitions until this file is written.
void ScrollMessage(std::string_view, bool) {}
void FrameTick() {}
