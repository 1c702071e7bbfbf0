// The window opened, and the way of drawing into it chosen.
#include "host/window/window_open.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/window/x11_display.h"

namespace host {
namespace {

// The default is 3 x 320 x 240, less when the desktop has no room for it.
int window_scale(const WindowSettings& settings, int base_w, int base_h) {
  if (settings.scale > 0) return settings.scale;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 3;
  int scale = 3;
  while (scale > 1 && (base_w * scale > usable.w || base_h * scale > usable.h))
    --scale;
  return scale;
}

bool is_xrgb(const SDL_Surface* surface) {
  return surface != nullptr && surface->format->BytesPerPixel == 4 &&
         surface->format->Rmask == 0xFF0000 && surface->format->Gmask == 0xFF00 &&
         surface->format->Bmask == 0xFF;
}

// Whether OpenGL would be drawn by the processor here, known without making a renderer: Mesa told
// so, or an X server that offers no direct rendering.
bool gl_only_in_software(SDL_Window* window) {
  const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (forced != nullptr && *forced != '\0' && std::string(forced) != "0") return true;
  return X11GlOnlyInSoftware(window);
}

}  // namespace

OpenWindow::~OpenWindow() {
  presenter.reset();
  renderer.reset();
  window.reset();
}

// SDL keeps the window and the renderer in its own lists, where they stay: SDL is not ended.
void OpenWindow::Abandon() {
  if (presenter) presenter->Forget();
  presenter.reset();
  (void)renderer.release();
  (void)window.release();
}

// SDL falls back to drivers that draw where nobody looks (offscreen, dummy) when there is no
// display; those only when asked for by name. Without WAYLAND_DISPLAY no Wayland compositor is
// tried either, as its probe would print a complaint of its own.
bool StartVideo() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return SDL_Init(SDL_INIT_VIDEO) == 0;
  std::string first_error;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && std::getenv("WAYLAND_DISPLAY") == nullptr) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    if (first_error.empty()) first_error = SDL_GetError();
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    first_error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  }
  SDL_SetError("%s", first_error.empty() ? "no video driver" : first_error.c_str());
  return false;
}

bool Open(const WindowSettings& settings, OpenWindow& open) {
  const int base_w = 320, base_h = settings.square_pixels ? 200 : 240;
  const int scale = window_scale(settings, base_w, base_h);
  open.windowed_w = base_w * scale;
  open.windowed_h = base_h * scale;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  open.window.reset(SDL_CreateWindow("QUENTARIBOL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     open.windowed_w, open.windowed_h, flags));
  if (!open.window) {
    NoWindow("cannot open a window");
    return false;
  }
  SDL_Window* window = open.window.get();
  const bool asked_by_name = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  if (!asked_by_name && gl_only_in_software(window)) {
    // No renderer is made to find out what is known already: making one loads the whole OpenGL
    // stack (llvmpipe, tens of megabytes), which stays loaded once the renderer is gone.
    open.scale_on_cpu = true;
  } else {
    open.renderer.reset(SDL_CreateRenderer(window, -1, 0));
    if (!open.renderer) {
      NoWindow("cannot draw into a window");
      return false;
    }
    open.scale_on_cpu = DrawsInSoftware(open.renderer.get());
  }
  // A renderer that draws in software anyway gives way to the window's own surface, with the
  // scaling done here; unless a renderer was asked for by name.
  if (open.scale_on_cpu && !asked_by_name) {
    open.renderer.reset();
    // Straight to the display (X11's shared memory), not emulated with an OpenGL texture,
    // which would bring llvmpipe back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (is_xrgb(SDL_GetWindowSurface(window))) {
      open.presenter = MakeSurfacePresenter(window, settings.square_pixels);
    } else {
      open.renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
      if (!open.renderer) {
        NoWindow("cannot draw into a window");
        return false;
      }
    }
  }
  if (!open.presenter) {
    open.presenter = MakePresenter(open.renderer.get(), settings.square_pixels, open.scale_on_cpu,
                                   SDL_GetWindowPixelFormat(window));
  }
  return true;
}

int NoWindow(const char* what) {
  std::fprintf(stderr, "quentaribol: %s (%s); use --headless to run without a display\n", what,
               SDL_GetError());
  return 1;
}

}  // namespace host
