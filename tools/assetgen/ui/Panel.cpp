/*
 * Paints the frame, title ribbon and sunken window of a form onto the caller's Cairo context, in
 * pixels. Each shape follows the same path: RoundedRect lays the outline, a fill keeps it, and a
 * stroke draws the edge and clears it for the next shape. The frame is built from back to front,
 * from the shadow through the orange band and the cream area to the studs, so the order of calls
 * decides what covers what.
 */
#include "Panel.h"

#include <cmath>

#include "Style.h"

namespace {

void DrawCornerStuds(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
  for (double x : {x0, x1})
    for (double y : {y0, y1}) {
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      cairo_pattern_t* p = cairo_pattern_create_radial(x - r / 3, y - r / 3, r / 6, x, y, r);
      cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.85);
      cairo_pattern_add_color_stop_rgb(p, 1, 0.95, 0.7, 0.15);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      // The context holds its own reference to the pattern, so this one can be dropped at once.
      cairo_pattern_destroy(p);
      StrokeInk(cr, 2);
    }
}

// Fills whatever path is current and keeps it for the outline; the rectangle given here only
// places the gradient.
void FillCream(cairo_t* cr, double x, double y, double w, double h) {
  cairo_pattern_t* p = cairo_pattern_create_radial(x + w / 2, y + h * 0.35, h * 0.1, x + w / 2, y + h / 2,
                                                   std::hypot(w, h) * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.99, 0.93);
  cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.9, 0.7);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

void DrawPanel(cairo_t* cr, double width, double height, const PanelLook& look) {
  const double m = look.margin;
  const double w = width - 2 * m, h = height - 2 * m;
  SoftShadow(cr, m, m, w, h, look.radius, m * 0.9);
  RoundedRect(cr, m, m, w, h, look.radius);
  FillVertical(cr, m, m + h, {1.0, 0.74, 0.3}, {0.9, 0.42, 0.16});
  StrokeInk(cr, 4);
  // A light rim along the top of the band gives it a rounded, candy look.
  RoundedRect(cr, m + 4, m + 4, w - 8, h - 8, look.radius - 4);
  // Inset by 4, this line covers 2.5 to 5.5 pixels inside the edge, clear of the dark outline's
  // inner 2 pixels.
  cairo_set_source_rgba(cr, 1, 1, 0.9, 0.45);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  const double b = look.border;
  RoundedRect(cr, m + b, m + b, w - 2 * b, h - 2 * b, look.radius - b / 2);
  FillCream(cr, m + b, m + b, w - 2 * b, h - 2 * b);
  StrokeInk(cr, 3);
  // The extra 6 pushes the studs inwards from the rounded corners: by default the first is centred
  // at 8 + 11 + 6 = 25 both ways, with radius 7.04.
  DrawCornerStuds(cr, m + b / 2 + 6, m + b / 2 + 6, width - m - b / 2 - 6, height - m - b / 2 - 6, b * 0.32);
}

void DrawRibbon(cairo_t* cr, const std::string& title, double cx, double cy, double textSize) {
  // The text gets 0.8 of its size on each side, more than the round ends' 0.675, so it stays on
  // the straight part.
  const double w = TextWidth(cr, title, textSize) + textSize * 1.6;
  const double h = textSize * 1.35;
  RoundedRect(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
  FillVertical(cr, cy - h / 2, cy + h / 2, {0.62, 0.45, 0.95}, {0.38, 0.22, 0.72});
  StrokeInk(cr, 3);
  TextLook look;
  look.size = textSize;
  look.outline = 2.5;
  look.shadow = false;
  DrawTextCentred(cr, title, cx, cy, look);
}

void DrawWindow(cairo_t* cr, double x0, double y0, double x1, double y1) {
  RoundedRect(cr, x0 - 5, y0 - 5, x1 - x0 + 10, y1 - y0 + 10, 12);
  FillVertical(cr, y0, y1, {0.86, 0.72, 0.52}, {0.95, 0.84, 0.66});
  StrokeInk(cr, 2.5);
}
