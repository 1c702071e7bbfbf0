// Opening the window: SDL's video, the window at its size, and the presenter that draws into it
// (through a renderer with a graphics card, or straight into the window's surface where drawing
// is done by the processor anyway).
#pragma once

#include <SDL.h>

#include <memory>

#include "host/window/presenter.h"
#include "host/window/window.h"

namespace host {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// SDL's video from StartVideo on, ended with SDL_Quit unless abandoned.
struct SdlSession {
  SdlSession() = default;
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
  ~SdlSession() {
    if (!abandoned) SDL_Quit();
  }
  bool abandoned = false;
};

struct OpenWindow {
  std::unique_ptr<SDL_Window, SdlDeleter> window;
  std::unique_ptr<SDL_Renderer, SdlDeleter> renderer;  // none when drawing into the surface
  std::unique_ptr<Presenter> presenter;
  bool scale_on_cpu = false;
  int windowed_w = 0, windowed_h = 0;

  // Destroys the presenter, the renderer and then the window.
  ~OpenWindow();
  // After the display has gone: lets go of all of it without a word to the display.
  void Abandon();
};

// Starts SDL's video on a display that can be seen; false (SDL's error set) when there is none.
bool StartVideo();

// Opens the window and its presenter; false after printing why not.
bool Open(const WindowSettings& settings, OpenWindow& open);

// The window's line when there is no window to play in: what failed and SDL's reason. Returns
// the exit status, 1.
int NoWindow(const char* what);

}  // namespace host
