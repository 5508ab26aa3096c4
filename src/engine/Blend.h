// The two particle blends on the CPU, for 32-bit canvases whose colour bytes are B, G, R in memory
// (ARGB8888 and XRGB8888): light added, and a picture laid over by its alpha. The source is a
// premultiplied picture (colour already times its alpha). SDL's own blits handle modulated colour
// one pixel at a time through a general routine; these do four pixels per step.
#pragma once

#include <SDL.h>

#include <cstdint>

// Whether the processor runs AVX2 (the blends then do eight pixels a step).
bool CpuHasAvx2();
// Each routine draws only within the canvas's clip rectangle.
// Whether a canvas has the byte order these routines write.
bool BlendableCanvas(const SDL_Surface* canvas);
// One straight-alpha ARGB8888 pixel premultiplied.
uint32_t PremultipliedPixel(uint32_t pixel);
// Turns a straight-alpha ARGB8888 surface into a premultiplied one in place.
void Premultiply(SDL_Surface* picture);
// Copies an opaque picture onto the canvas, its top left at (x, y).
void CopyPicture(const SDL_Surface* picture, SDL_Surface* canvas, int x, int y);
// canvas += picture * colour (r, g, b 0..255), saturating, with the picture's top left at (x, y).
void AddLight(const SDL_Surface* picture, SDL_Surface* canvas, int x, int y, uint8_t r, uint8_t g, uint8_t b);
// canvas = picture * colour * alpha + canvas * (1 - picture alpha * alpha), with alpha 0..255.
void LayOver(const SDL_Surface* picture, SDL_Surface* canvas, int x, int y, uint8_t r, uint8_t g, uint8_t b,
             uint8_t alpha);
