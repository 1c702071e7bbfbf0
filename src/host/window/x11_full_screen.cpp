// Full screen by hand where no window manager does it.
#include "host/window/x11_full_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef QB_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace host {

void CoverDisplayWithoutWindowManager(SDL_Window* window) {
#ifdef QB_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // A window manager that follows the usual conventions names itself on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &items, &after, &data);
    if (data != nullptr) XFree(data);
    if (got == Success && items > 0) return;
  }
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
  XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y,
                    static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
  XRaiseWindow(display, info.info.x11.window);
  XSync(display, False);
#else
  (void)window;
#endif
}

}  // namespace host
