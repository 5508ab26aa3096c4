// What of a picture drawn on the CPU goes to a window larger than it: the changed rectangles,
// enlarged by whole pixels into the picture's place in the window's surface.
#pragma once

#include <SDL.h>

#include <vector>

// Copies each of `changed` (rectangles of `picture`) into `box` of `window`, enlarged by the whole
// factor box.w / picture->w, pixel for pixel as SDL_SoftStretch enlarges the whole picture, and
// appends the window rectangles written to `written`.
void EnlargeChanges(SDL_Surface* picture, const std::vector<SDL_Rect>& changed, SDL_Surface* window,
                    const SDL_Rect& box, std::vector<SDL_Rect>& written);
