// Full screen in borderless desktop mode and back to the window's size; where no window manager
// honours the request, the window is made to cover the display by hand.
#pragma once

struct SDL_Window;

namespace host {

class FullScreen {
 public:
  // on: the window was created full screen; windowed_w x windowed_h is its size otherwise.
  FullScreen(SDL_Window* window, bool on, int windowed_w, int windowed_h);
  void Toggle();
  // In full screen the pointer shows only while the overlay does, to point at the timeline or
  // the palette view.
  void PointerWanted(bool wanted);

 private:
  SDL_Window* window_;
  bool on_;
  int windowed_w_, windowed_h_;
  bool pointer_ = false;
};

}  // namespace host
