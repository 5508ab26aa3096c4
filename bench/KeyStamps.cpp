/*
 * Turns on SDL's raw window-system events and picks X11 key presses out of them; built without
 * X11, the watch does nothing.
 */
#include "KeyStamps.h"

#include <SDL.h>
#include <SDL_syswm.h>

void WatchKeyStamps(PresentLog& log) {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // The watch keeps the log's address, so the log must outlive it.
  SDL_AddEventWatch(
      [](void* data, SDL_Event* e) {
#if defined(SDL_VIDEO_DRIVER_X11)
        if (e->type == SDL_SYSWMEVENT && e->syswm.msg->subsystem == SDL_SYSWM_X11 &&
            e->syswm.msg->msg.x11.event.type == KeyPress)
          static_cast<PresentLog*>(data)->KeyArrived(uint32_t(e->syswm.msg->msg.x11.event.xkey.time));
#endif
        return 0;
      },
      &log);
}
