// Frame hashes: XXH3-64 of what a frame shows, one line a frame.
#include "host/output/hash_output.h"

#include <charconv>
#include <cstring>

#include "host/frame/frame_hash.h"
#include "host/frame/frame_image.h"

namespace host {

void HashOutput::take(const vga::FrameView& frame) {
  if (!range().contains(frame.number)) return;
  // "N MODE HASH": what "%" PRIu64 " %s %016" PRIx64 "\n" would print, without the parsing of a
  // format on every frame.
  char line[48];
  char* end = std::to_chars(line, line + 20, frame.number).ptr;
  *end++ = ' ';
  std::memcpy(end, ModeName(frame.mode), 3);
  end += 3;
  *end++ = ' ';
  const std::uint64_t hash = FrameHash(frame);
  for (int i = 15; i >= 0; --i)
    *end++ = "0123456789abcdef"[(hash >> (4 * i)) & 15];
  *end++ = '\n';
  write(line, static_cast<std::size_t>(end - line));
  ++lines_;
}

}  // namespace host
