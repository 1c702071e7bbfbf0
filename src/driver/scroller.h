// The message scroller, the demo's clock: each one-pixel step of a message through the strip
// (rows 180 to 190 of VScreen1) is one tick, which runs the current scene's per-frame routine and
// then copies the strip to the display.
#pragma once

#include <string_view>

void ScrollMessage(std::string_view text, bool gap);
void FrameTick();
