// XXH3-64 of what a frame shows.
#include "host/frame/frame_hash.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace host {

std::uint64_t FrameHash(const vga::FrameView& frame) {
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  if (frame.mode == vga::kModeGraphics) {
    XXH3_64bits_update(&state, frame.pixels, vga::kScreenBytes);
  } else {
    XXH3_64bits_update(&state, frame.text, vga::kTextBytes);
    const std::uint8_t cursor[3] = {frame.cursor_column, frame.cursor_row,
                                    static_cast<std::uint8_t>(frame.cursor_on)};
    XXH3_64bits_update(&state, cursor, sizeof cursor);
  }
  XXH3_64bits_update(&state, frame.dac, vga::kDacBytes);
  return XXH3_64bits_digest(&state);
}

std::uint64_t FrameHash(const vga::Frame& frame) {
  return FrameHash(vga::ViewOf(frame));
}

}  // namespace host
