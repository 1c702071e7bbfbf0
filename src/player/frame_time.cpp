// Frame times as the player counts and shows them.
#include "player/frame_time.h"

#include <cstdio>

namespace player {

std::uint64_t FramesInSeconds(std::uint64_t seconds) {
  return (2 * seconds * vga::kRefreshHz + vga::kRefreshPer) / (2 * vga::kRefreshPer);
}

std::string TimeText(std::uint64_t frame) {
  const std::int64_t ms = RetraceTimeNs(frame > 0 ? frame - 1 : 0) / 1'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

}  // namespace player
