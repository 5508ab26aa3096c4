// What the SDL backend asks of the X window system directly, where SDL has no call for it.
#pragma once

struct SDL_Window;

// Maps a window that SDL made hidden straight into the iconic state (minimised), so that it is never
// shown before the player brings it up. SDL learns that it is shown from the window system when it
// is brought up. False when the window is not an X11 window or Xlib is not at hand; the window then
// stays hidden.
bool MapWindowIconic(SDL_Window* window);
