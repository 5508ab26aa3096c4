/*
 * Sets up position, scale and drawing state for an icon, then hands a pen to the function that
 * draws its group; key caps are drawn here directly.
 */
#include "Icons.h"

#include <cmath>

#include "Style.h"

void IconPen::Fill(double r0, double g0, double b0, double r1, double g1, double b1) const {
  FillVertical(cr, cy - s / 2, cy + s / 2, {r0, g0, b0}, {r1, g1, b1});
}

void IconPen::Ink() const {
  StrokeInk(cr, Outline());
}

void IconPen::Ellipse(double u, double v, double ru, double rv) const {
  // The matrix is restored before the outline is stroked, so the line stays evenly thick although
  // the circle is stretched.
  cairo_save(cr);
  cairo_translate(cr, X(u), Y(v));
  cairo_scale(cr, ru * s, rv * s);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void DrawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size) {
  const IconPen pen{cr, cx, cy, size};
  cairo_save(cr);
  cairo_new_path(cr);
  // The groups are told apart by their order in the enum, so a new icon must be placed inside its
  // own group's range.
  if (icon <= Icon::Parcel)
    DrawItemIcon(pen, icon);
  else if (icon <= Icon::Cross)
    DrawSignIcon(pen, icon);
  else
    DrawFigureIcon(pen, icon);
  cairo_restore(cr);
}

void DrawKeyCap(cairo_t* cr, const std::string& label, double cx, double cy, double w, double h) {
  RoundedRect(cr, cx - w / 2, cy - h / 2 + h * 0.08, w, h, h * 0.2);
  SetColour(cr, {0.55, 0.5, 0.62});
  cairo_fill_preserve(cr);
  StrokeInk(cr, 2);
  RoundedRect(cr, cx - w / 2, cy - h / 2 - h * 0.04, w, h * 0.92, h * 0.2);
  FillVertical(cr, cy - h / 2, cy + h / 2, {1, 1, 1}, {0.84, 0.82, 0.9});
  StrokeInk(cr, 2);
  const double size = FitSize(cr, label, h * 0.5, w - h * 0.3);
  DrawPlain(cr, label, cx - TextWidth(cr, label, size) / 2, cy - h * 0.06, size, kInk);
}
