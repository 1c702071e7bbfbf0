// The X server under the window, where there is one: its errors are the window's to handle, not
// Xlib's. Xlib's own handlers end the process with exit(), from whichever thread made the
// failing call, while the demo's thread runs and the outputs are unfinished; here a protocol
// error in a request the program can survive is ignored, and a connection that breaks (the
// server killed or gone) only marks the display lost, for the window to end its run like a quit.
#pragma once

struct SDL_Window;

namespace host {

// Takes over the X errors of the window's display. Elsewhere (Wayland, no Xlib in the build) it
// does nothing.
void WatchX11Display(SDL_Window* window);

// Whether the X connection has broken; from then on nothing may ask anything of the display.
bool X11DisplayLost();

// The X connection's descriptor, to wait on; -1 when the window is not on X.
int X11Connection(SDL_Window* window);

// Whether OpenGL in this window could only be drawn by the processor: an X server offering no
// direct rendering (no DRI3, DRI2 or NVIDIA's GLX), such as Xvfb or a remote display, where Mesa
// would load llvmpipe. False elsewhere, where only a renderer made and asked can tell.
bool X11GlOnlyInSoftware(SDL_Window* window);

}  // namespace host
