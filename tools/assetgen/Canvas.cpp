/*
 * Ties an ARGB32 image surface to one drawing context for its whole life, and encodes the pixels
 * in memory by letting Cairo's PNG writer push chunks into a growing byte vector.
 */
#include "Canvas.h"

#include <stdexcept>

// FSurface has to be declared before FCr: members are initialised in declaration order, and the
// context is created from the surface.
Canvas::Canvas(int width, int height)
    : FWidth(width),
      FHeight(height),
      FSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      FCr(cairo_create(FSurface)) {
  cairo_set_antialias(FCr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
  cairo_destroy(FCr);
  cairo_surface_destroy(FSurface);
}

static cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Bytes*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

Bytes Canvas::Png() const {
  cairo_surface_flush(FSurface);
  Bytes png;
  if (cairo_surface_write_to_png_stream(FSurface, AppendBytes, &png) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("PNG encoding failed");
  return png;
}
