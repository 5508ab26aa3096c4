// Windows has no X11 window: SDL's own minimised start (SDL_WINDOW_MINIMIZED, shown without
// activation) serves there.
#include "engine/HostX11.h"

bool MapWindowIconic(SDL_Window*) {
  return false;
}
