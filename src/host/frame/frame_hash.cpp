// XXH3-64 of what a frame shows. On x86 through the system's xxHash at the widest vector unit
// this CPU has (AVX2 or AVX-512 where there is one, chosen at run time; SSE2 otherwise);
// elsewhere, the page's WebAssembly among them, compiled in from xxHash's header.
#include "host/frame/frame_hash.h"

#if defined(__x86_64__) || defined(__i386__)
#define XXH_STATIC_LINKING_ONLY  // the state on the stack
#include <xxh_x86dispatch.h>
#include <xxhash.h>
#else
#define XXH_INLINE_ALL
#include <xxhash.h>
#endif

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
