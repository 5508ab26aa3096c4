/*
 * Draws with Cairo and returns the picture as bytes in memory, PNG from a Canvas or SVG from a
 * callback, with AppendBytes collecting the output of both and a runtime_error thrown when
 * encoding or drawing fails.
 */
#include "Canvas.h"

#include <cairo-svg.h>

#include <stdexcept>

// FSurface must stay declared before FCr, since members are initialised in that order and the
// context is created on the surface.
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

Bytes SvgDrawing(int width, int height, const std::function<void(cairo_t*)>& draw) {
  Bytes svg;
  cairo_surface_t* surface = cairo_svg_surface_create_for_stream(AppendBytes, &svg, width, height);
  cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes the rest of the document through AppendBytes, so svg is complete, and the
  // final status known, only after this call.
  cairo_surface_finish(surface);
  const cairo_status_t finished = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || finished != CAIRO_STATUS_SUCCESS || svg.empty())
    throw std::runtime_error("SVG drawing failed");
  return svg;
}
