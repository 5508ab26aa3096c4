/*
 * Maps picture rectangles to window ones and reports only those whose stretch succeeded.
 */
#include "engine/Present.h"

void EnlargeChanges(SDL_Surface* picture, const std::vector<SDL_Rect>& changed, SDL_Surface* window,
                    const SDL_Rect& box, std::vector<SDL_Rect>& written) {
  // A 1920 box over an 800 picture gives 2; a narrower box gives 0.
  const int k = picture->w > 0 ? box.w / picture->w : 0;
  if (k < 1) return;
  for (SDL_Rect from : changed) {
    SDL_Rect to{box.x + from.x * k, box.y + from.y * k, from.w * k, from.h * k};
    if (SDL_SoftStretch(picture, &from, window, &to) == 0) written.push_back(to);
  }
}
