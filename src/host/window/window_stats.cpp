// The window's statistics line.
#include "host/window/window_stats.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#ifdef __unix__
#include <dlfcn.h>
#endif

#include "player/frame_time.h"

namespace host {
namespace {

// Whether an OpenGL library is in the process, whoever loaded it.
bool gl_loaded() {
#ifdef __unix__
  for (const char* library : {"libGL.so.1", "libGLX.so.0", "libEGL.so.1"}) {
    if (void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD)) {
      dlclose(handle);
      return true;
    }
  }
#endif
  return false;
}

// What draws the picture: the window's own surface, or a renderer and who scales for it.
std::string drawn_by(SDL_Renderer* renderer, bool scale_on_cpu, const SDL_RendererInfo& info) {
  std::string path =
      renderer == nullptr
          ? "the window's surface"
          : std::string("the ") + (info.name != nullptr ? info.name : "unknown") + " renderer";
  path += scale_on_cpu ? ", scaled by the processor" : ", scaled by the graphics card";
  path += gl_loaded() ? ", OpenGL loaded" : ", no OpenGL loaded";
  return path;
}

}  // namespace

void PrintWindowStats(SDL_Window* window, SDL_Renderer* renderer, bool scale_on_cpu,
                      std::uint64_t presented, std::uint64_t shown,
                      const player::Player& transport) {
  SDL_DisplayMode mode{};
  const bool known_rate =
      SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
      mode.refresh_rate > 0;
  SDL_RendererInfo info{};
  if (renderer != nullptr) SDL_GetRendererInfo(renderer, &info);
  char rate[32] = "unknown rate";
  if (known_rate) std::snprintf(rate, sizeof rate, "%d Hz", mode.refresh_rate);
  const std::uint64_t paced = transport.paced_retraces();
  std::fprintf(stderr,
               "window: %" PRIu64 " of %" PRIu64
               " frames presented (drawn by %s; display %s%s); wake-up lateness p50 %.3f ms, "
               "p99 %.3f ms, worst %.3f ms; emulation %.3f%% of a core\n",
               presented, shown, drawn_by(renderer, scale_on_cpu, info).c_str(), rate,
               (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 ? ", vsync" : ", no vsync",
               static_cast<double>(transport.late_quantile_ns(0.5)) / 1e6,
               static_cast<double>(transport.late_quantile_ns(0.99)) / 1e6,
               static_cast<double>(transport.worst_late_ns()) / 1e6,
               paced > 1 ? 100.0 * static_cast<double>(transport.busy_ns()) /
                               static_cast<double>(player::RetraceTimeNs(paced - 1))
                         : 0.0);
}

}  // namespace host
