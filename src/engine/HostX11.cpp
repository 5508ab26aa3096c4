#include "engine/HostX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

// SDL can only minimise a window that is already shown (a window created minimised is mapped in
// the normal state by the window manager). The initial state in the window-manager hints, set
// before the window is first mapped, makes it start iconic instead. Xlib is the one SDL has loaded,
// looked up at run time so that the game does not link it (opening it again only takes another
// reference to the library already in the process).
bool MapWindowIconic(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return false;
  auto getHints = reinterpret_cast<XWMHints* (*)(Display*, Window)>(SDL_LoadFunction(xlib, "XGetWMHints"));
  auto allocHints = reinterpret_cast<XWMHints* (*)()>(SDL_LoadFunction(xlib, "XAllocWMHints"));
  auto setHints =
      reinterpret_cast<int (*)(Display*, Window, XWMHints*)>(SDL_LoadFunction(xlib, "XSetWMHints"));
  auto release = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(xlib, "XFree"));
  auto map = reinterpret_cast<int (*)(Display*, Window)>(SDL_LoadFunction(xlib, "XMapWindow"));
  auto flush = reinterpret_cast<int (*)(Display*)>(SDL_LoadFunction(xlib, "XFlush"));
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
  SDL_UnloadObject(xlib);
  return mapped;
#else
  (void)window;
  return false;
#endif
}
