// Full screen and back.
#include "host/window/full_screen.h"

#include <SDL.h>

#include "host/window/x11_full_screen.h"

namespace host {

FullScreen::FullScreen(SDL_Window* window, bool on, int windowed_w, int windowed_h)
    : window_(window), on_(on), windowed_w_(windowed_w), windowed_h_(windowed_h) {
  SDL_ShowCursor(on_ ? SDL_DISABLE : SDL_ENABLE);
  if (on_) CoverDisplayWithoutWindowManager(window_);
}

void FullScreen::Toggle() {
  if (!on_) {
    SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    CoverDisplayWithoutWindowManager(window_);
    on_ = true;
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
    on_ = false;
  }
  SDL_ShowCursor(on_ ? SDL_DISABLE : SDL_ENABLE);
  pointer_ = false;
}

void FullScreen::PointerWanted(bool wanted) {
  if (!on_ || wanted == pointer_) return;
  pointer_ = wanted;
  SDL_ShowCursor(wanted ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace host
