// The X server's errors, taken from Xlib's default handlers.
#include "host/window/x11_display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

#ifdef QB_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace host {
namespace {

std::atomic<bool> lost{false};

#ifdef QB_HAVE_X11
Display* display_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// A request on a window that has just gone (a full-screen switch, a wake-up sent to a window
// being destroyed) fails on its own; the next frame is drawn as usual.
int ignore_error(Display*, XErrorEvent*) {
  return 0;
}

// Called first when the connection breaks, on whichever thread noticed; it prints nothing, as
// the window says it in its own words.
int note_lost(Display*) {
  lost.store(true);
  return 0;
}

// Called after note_lost in place of Xlib's exit(): returning lets the failing call return, and
// every later call on the display returns at once.
void keep_running(Display*, void*) {
  lost.store(true);
}
#endif

}  // namespace

void WatchX11Display(SDL_Window* window) {
#ifdef QB_HAVE_X11
  Display* display = display_of(window);
  if (display == nullptr) return;
  XSetErrorHandler(ignore_error);
  XSetIOErrorHandler(note_lost);
  XSetIOErrorExitHandler(display, keep_running, nullptr);
#else
  (void)window;
#endif
}

bool X11DisplayLost() {
  return lost.load();
}

int X11Connection(SDL_Window* window) {
#ifdef QB_HAVE_X11
  if (Display* display = display_of(window)) return ConnectionNumber(display);
#else
  (void)window;
#endif
  return -1;
}

bool X11GlOnlyInSoftware(SDL_Window* window) {
#ifdef QB_HAVE_X11
  Display* display = display_of(window);
  if (display == nullptr) return false;
  for (const char* direct : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(display, direct, &opcode, &event, &error)) return false;
  }
  return true;
#else
  (void)window;
  return false;
#endif
}

}  // namespace host
