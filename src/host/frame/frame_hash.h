// The hash of a frame, as the hash lines and the tests compare frames.
#pragma once

#include <cstdint>

#include "gfx/vga.h"

namespace host {

// The XXH3-64 hash of what a frame shows: its pixels (or text cells and cursor) and its colour
// table.
std::uint64_t FrameHash(const vga::FrameView& frame);
std::uint64_t FrameHash(const vga::Frame& frame);

}  // namespace host
