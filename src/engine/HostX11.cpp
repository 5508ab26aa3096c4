#include "engine/HostX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#include <dlfcn.h>
#endif

// SDL can only minimise a window that is already shown (a window created minimised is mapped in
// the normal state by the window manager). The initial state in the window-manager hints, set
// before the window is first mapped, makes it start iconic instead. Xlib is the one SDL has loaded,
// looked up at run time so that the game does not link it.
bool MapWindowIconic(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return false;
  auto getHints = reinterpret_cast<XWMHints* (*)(Display*, Window)>(dlsym(xlib, "XGetWMHints"));
  auto allocHints = reinterpret_cast<XWMHints* (*)()>(dlsym(xlib, "XAllocWMHints"));
  auto setHints = reinterpret_cast<int (*)(Display*, Window, XWMHints*)>(dlsym(xlib, "XSetWMHints"));
  auto release = reinterpret_cast<int (*)(void*)>(dlsym(xlib, "XFree"));
  auto map = reinterpret_cast<int (*)(Display*, Window)>(dlsym(xlib, "XMapWindow"));
  auto flush = reinterpret_cast<int (*)(Display*)>(dlsym(xlib, "XFlush"));
  bool mapped = false;
  if (getHints && allocHints && setHints && release && map && flush) {
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
    XWMHints* hints = getHints(display, xwindow);
    if (!hints) hints = allocHints();
    if (hints) {
      hints->flags |= StateHint;
      hints->initial_state = IconicState;
      setHints(display, xwindow, hints);
      release(hints);
      map(display, xwindow);
      flush(display);
      mapped = true;
    }
  }
  dlclose(xlib);
  return mapped;
#else
  (void)window;
  return false;
#endif
}
