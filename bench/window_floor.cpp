// The floor of putting frames on a window: a program that does no more for each frame of the
// VGA's 125875/1796 Hz than any player must at the least, where no graphics card draws (Xvfb, a
// VM): a nearest-neighbour scale of a 320 x 200 frame through its colour table into the window's
// own 960 x 720 surface (X11's shared memory), shown with SDL_UpdateWindowSurface, and a wait for
// the next frame's time. bench/window_cpu.py measures it as it measures the player: it ignores
// its arguments and runs until it is sent SIGTERM.
#include <SDL.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kSourceW = 320, kSourceH = 200, kW = 960, kH = 720;
constexpr std::int64_t kFrameNs = 1'000'000'000LL * 1796 / 125875;

// As the scale floor of bench/frame_bench.cpp: each source row looked up once through the
// table into a row of the window's width, copied to the rows that show it.
void scale_nearest(const std::uint8_t* indices, const std::uint32_t* colours, SDL_Surface* to) {
  std::uint32_t row[kW];
  int built = -1;
  for (int i = 0; i < kH; ++i) {
    const int y = i * kSourceH / kH;
    if (y != built) {
      const std::uint8_t* line = indices + y * kSourceW;
      for (int j = 0; j < kW; ++j)
        row[j] = colours[line[j * kSourceW / kW]];
      built = y;
    }
    std::memcpy(static_cast<std::uint8_t*>(to->pixels) + i * to->pitch, row, sizeof row);
  }
}

}  // namespace

int main() {
  // The window's own surface sent as it is, not through an OpenGL texture.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "qb_window_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("window floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->w < kW ||
      surface->h < kH) {
    std::fprintf(stderr, "qb_window_floor: no 32-bit window surface (%s)\n", SDL_GetError());
    return 1;
  }
  std::vector<std::uint8_t> indices(kSourceW * kSourceH);
  for (std::size_t i = 0; i < indices.size(); ++i)
    indices[i] = static_cast<std::uint8_t>(i / 7 + i / kSourceW);
  std::uint32_t colours[256];
  for (std::uint32_t c = 0; c < 256; ++c)
    colours[c] = 0xFF000000u | c << 16 | (255 - c) << 8 | (c * 7 & 255);
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  for (std::uint32_t frame = 0;; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) {
        SDL_Quit();
        return 0;
      }
    }
    colours[frame & 255] ^= 0x00102030;  // a table that turns, as the demo's does
    scale_nearest(indices.data(), colours, surface);
    SDL_UpdateWindowSurface(window);
    next.tv_nsec += kFrameNs;
    while (next.tv_nsec >= 1'000'000'000) {
      next.tv_nsec -= 1'000'000'000;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
}
