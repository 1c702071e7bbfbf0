// The window's statistics line.
#include "host/window/window_stats.h"

#include <cinttypes>
#include <cstdio>

#include "player/frame_time.h"

namespace host {

void PrintWindowStats(SDL_Window* window, SDL_Renderer* renderer, bool scale_on_cpu,
                      std::uint64_t presented, std::uint64_t shown,
                      const player::Player& transport) {
  SDL_DisplayMode mode{};
  const bool known_rate =
      SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
      mode.refresh_rate > 0;
  SDL_RendererInfo info{};
  info.name = "window surface";
  if (renderer != nullptr) SDL_GetRendererInfo(renderer, &info);
  char rate[32] = "unknown rate";
  if (known_rate) std::snprintf(rate, sizeof rate, "%d Hz", mode.refresh_rate);
  const std::uint64_t paced = transport.paced_retraces();
  std::fprintf(stderr,
               "window: %" PRIu64 " of %" PRIu64
               " frames presented (%s renderer%s, display %s%s); wake-up lateness p50 %.3f ms, "
               "p99 %.3f ms, worst %.3f ms; emulation %.3f%% of a core\n",
               presented, shown, info.name != nullptr ? info.name : "unknown",
               scale_on_cpu ? ", scaled by the processor" : "", rate,
               (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : ", no vsync",
               static_cast<double>(transport.late_quantile_ns(0.5)) / 1e6,
               static_cast<double>(transport.late_quantile_ns(0.99)) / 1e6,
               static_cast<double>(transport.worst_late_ns()) / 1e6,
               paced > 1 ? 100.0 * static_cast<double>(transport.busy_ns()) /
                               static_cast<double>(player::RetraceTimeNs(paced - 1))
                         : 0.0);
}

}  // namespace host
