// Full screen on an X server without a window manager (Xvfb, a bare kiosk): SDL asks the window
// manager for it, and where there is none the window keeps its size while SDL believes it covers
// the display, so the picture would be drawn too large and cut off. There the window is moved
// and resized over the display here, as a window manager would.
#pragma once

struct SDL_Window;

namespace host {

// After SDL has made the window full screen: covers the display with it when the X server has no
// window manager. Elsewhere (a window manager, Wayland, no Xlib in the build) it does nothing.
void CoverDisplayWithoutWindowManager(SDL_Window* window);

}  // namespace host
