// A Cairo drawing surface that encodes to PNG bytes (straight alpha, no timestamps, so the same
// drawing gives the same bytes on every run).
#pragma once

#include <cairo.h>

#include <functional>

#include "Output.h"

class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() const { return FCr; }
  cairo_surface_t* Surface() const { return FSurface; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  Bytes Png() const;

 private:
  int FWidth, FHeight;
  cairo_surface_t* FSurface;
  cairo_t* FCr;
};

// What draw paints on an SVG page of width x height points, as the bytes of an SVG file (the same
// drawing gives the same bytes on every run).
Bytes SvgDrawing(int width, int height, const std::function<void(cairo_t*)>& draw);
