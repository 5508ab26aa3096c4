// The collectable items and small symbols.
#include <cmath>

#include "Icons.h"
#include "Style.h"

namespace {

// Takes u, v pairs in one flat list: ten numbers make five corners. At least one pair is required,
// and an odd number left at the end is ignored. The path is added to, not started afresh, so
// several polygons can share one fill.
void Poly(const IconPen& p, std::initializer_list<double> uv) {
  const double* a = uv.begin();
  cairo_move_to(p.cr, p.X(a[0]), p.Y(a[1]));
  for (size_t i = 2; i + 1 < uv.size(); i += 2) cairo_line_to(p.cr, p.X(a[i]), p.Y(a[i + 1]));
  cairo_close_path(p.cr);
}

// A flat white highlight without an outline. It goes on last, over the finished shape.
void Shine(const IconPen& p, double u, double v, double r) {
  p.Ellipse(u, v, r, r * 0.6);
  cairo_set_source_rgba(p.cr, 1, 1, 1, 0.75);
  cairo_fill(p.cr);
}

void Diamond(const IconPen& p) {
  Poly(p, {-0.42, -0.12, -0.22, -0.34, 0.22, -0.34, 0.42, -0.12, 0, 0.4});
  p.Fill(0.7, 1.0, 1.0, 0.1, 0.55, 0.95);
  p.Ink();
  cairo_set_source_rgba(p.cr, 0.17, 0.11, 0.23, 0.6);
  cairo_set_line_width(p.cr, p.Outline() * 0.6);
  // The facet lines are collected into one path and stroked once, so the translucent ink does not
  // get darker where they meet.
  cairo_move_to(p.cr, p.X(-0.42), p.Y(-0.12));
  cairo_line_to(p.cr, p.X(0.42), p.Y(-0.12));
  cairo_move_to(p.cr, p.X(-0.12), p.Y(-0.12));
  cairo_line_to(p.cr, p.X(0), p.Y(0.4));
  cairo_line_to(p.cr, p.X(0.12), p.Y(-0.12));
  cairo_stroke(p.cr);
  Shine(p, -0.18, -0.22, 0.08);
}

void Snowflake(const IconPen& p) {
  // The whole flake is stroked twice, first in ink and then in pale blue at half the width,
  // leaving a rim of 0.03 of the side. Finishing all arms in ink before the second pass keeps one
  // arm's ink from crossing another's blue at the centre. The path is rebuilt because a stroke
  // clears it.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3;
      const double c = std::cos(a), s = std::sin(a);
      cairo_move_to(p.cr, p.X(0), p.Y(0));
      cairo_line_to(p.cr, p.X(0.42 * c), p.Y(0.42 * s));
      for (double side : {-1.0, 1.0}) {
        // Two barbs leave each arm at 0.25, turned 0.8 radians to either side. On the arm pointing
        // right their tips are at about (0.34, -0.09) and (0.34, 0.09).
        cairo_move_to(p.cr, p.X(0.25 * c), p.Y(0.25 * s));
        cairo_line_to(p.cr, p.X(0.25 * c + 0.13 * std::cos(a + side * 0.8)),
                      p.Y(0.25 * s + 0.13 * std::sin(a + side * 0.8)));
      }
    }
    cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
    if (pass == 0) {
      SetColour(p.cr, kInk);
      cairo_set_line_width(p.cr, p.s * 0.12);
    } else {
      cairo_set_source_rgb(p.cr, 0.75, 0.92, 1.0);
      cairo_set_line_width(p.cr, p.s * 0.06);
    }
    cairo_stroke(p.cr);
  }
}

void Bottle(const IconPen& p) {
  cairo_t* cr = p.cr;
  RoundedRect(cr, p.X(-0.28), p.Y(-0.12), 0.56 * p.s, 0.56 * p.s, 0.14 * p.s);
  RoundedRect(cr, p.X(-0.1), p.Y(-0.36), 0.2 * p.s, 0.3 * p.s, 0.04 * p.s);
  p.Fill(1.0, 0.5, 0.55, 0.8, 0.1, 0.25);
  p.Ink();
  // The cork reaches down to -0.34, covering the neck's top edge at -0.36.
  RoundedRect(cr, p.X(-0.13), p.Y(-0.46), 0.26 * p.s, 0.12 * p.s, 0.03 * p.s);
  p.Fill(0.75, 0.5, 0.3, 0.5, 0.3, 0.15);
  p.Ink();
  // A heart on the label: the drink gives a life.
  cairo_move_to(cr, p.X(0), p.Y(0.28));
  // Both halves run between the tip at 0.28 and the notch at 0.06, with mirrored control points;
  // change them together.
  cairo_curve_to(cr, p.X(-0.22), p.Y(0.12), p.X(-0.12), p.Y(-0.04), p.X(0), p.Y(0.06));
  cairo_curve_to(cr, p.X(0.12), p.Y(-0.04), p.X(0.22), p.Y(0.12), p.X(0), p.Y(0.28));
  cairo_set_source_rgb(cr, 1, 0.95, 0.95);
  cairo_fill(cr);
  Shine(p, -0.16, 0.0, 0.05);
}

void Clock(const IconPen& p) {
  cairo_t* cr = p.cr;
  // The bells go first so that the case covers their lower parts.
  for (double side : {-1.0, 1.0}) {
    p.Ellipse(side * 0.27, -0.33, 0.12, 0.1);
    p.Fill(1, 0.85, 0.3, 0.9, 0.55, 0.1);
    p.Ink();
  }
  p.Ellipse(0, 0.05, 0.4, 0.4);
  p.Fill(0.5, 0.75, 1.0, 0.15, 0.35, 0.85);
  p.Ink();
  p.Ellipse(0, 0.05, 0.3, 0.3);
  SetColour(cr, {1, 1, 0.97});
  cairo_fill_preserve(cr);
  p.Ink();
  // Both hands are a single line bent at the dial's centre (0, 0.05), so they meet in a clean
  // corner. The upright one is about 0.22 long, the other about 0.16.
  cairo_move_to(cr, p.X(0), p.Y(-0.17));
  cairo_line_to(cr, p.X(0), p.Y(0.05));
  cairo_line_to(cr, p.X(0.14), p.Y(0.12));
  StrokeInk(cr, p.Outline() * 1.2);
}

void Banana(const IconPen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, p.X(-0.4), p.Y(-0.25));
  cairo_curve_to(cr, p.X(-0.35), p.Y(0.35), p.X(0.25), p.Y(0.42), p.X(0.44), p.Y(0.05));
  // The inner curve runs back towards the stem, and closing the path makes the short blunt end
  // there. The brown spot below is drawn over that end.
  cairo_curve_to(cr, p.X(0.2), p.Y(0.22), p.X(-0.2), p.Y(0.15), p.X(-0.28), p.Y(-0.28));
  cairo_close_path(cr);
  p.Fill(1, 0.95, 0.4, 0.95, 0.75, 0.1);
  p.Ink();
  p.Ellipse(-0.36, -0.3, 0.05, 0.05);
  SetColour(cr, {0.45, 0.3, 0.1});
  cairo_fill(cr);
}

void Pear(const IconPen& p) {
  cairo_t* cr = p.cr;
  // Two curves go down the right side and two come back up the left with the same numbers mirrored
  // in u, ending where they began.
  cairo_move_to(cr, p.X(0), p.Y(-0.32));
  cairo_curve_to(cr, p.X(0.14), p.Y(-0.32), p.X(0.12), p.Y(-0.08), p.X(0.26), p.Y(0.08));
  cairo_curve_to(cr, p.X(0.45), p.Y(0.3), p.X(0.3), p.Y(0.46), p.X(0), p.Y(0.46));
  cairo_curve_to(cr, p.X(-0.3), p.Y(0.46), p.X(-0.45), p.Y(0.3), p.X(-0.26), p.Y(0.08));
  cairo_curve_to(cr, p.X(-0.12), p.Y(-0.08), p.X(-0.14), p.Y(-0.32), p.X(0), p.Y(-0.32));
  p.Fill(0.85, 1.0, 0.4, 0.45, 0.75, 0.15);
  p.Ink();
  cairo_move_to(cr, p.X(0), p.Y(-0.3));
  cairo_line_to(cr, p.X(0.04), p.Y(-0.45));
  StrokeInk(cr, p.Outline() * 1.3);
  p.Ellipse(0.15, -0.4, 0.1, 0.05);
  p.Fill(0.5, 0.9, 0.3, 0.2, 0.6, 0.1);
  p.Ink();
  Shine(p, -0.14, 0.15, 0.06);
}

void Balloon(const IconPen& p) {
  cairo_t* cr = p.cr;
  // The string starts at 0.25, inside the balloon and the knot painted over it later, so its upper
  // end is hidden.
  cairo_move_to(cr, p.X(0), p.Y(0.25));
  cairo_curve_to(cr, p.X(-0.05), p.Y(0.35), p.X(0.08), p.Y(0.4), p.X(0), p.Y(0.5));
  StrokeInk(cr, p.Outline() * 0.7);
  p.Ellipse(0, -0.1, 0.3, 0.36);
  p.Fill(1, 0.45, 0.5, 0.85, 0.1, 0.2);
  p.Ink();
  Poly(p, {0, 0.24, -0.06, 0.31, 0.06, 0.31});
  // Fill's gradient spans the whole icon square, so a part this small would show just a narrow
  // slice of it; equal colours give a flat tone instead.
  p.Fill(0.9, 0.2, 0.25, 0.9, 0.2, 0.25);
  p.Ink();
  Shine(p, -0.12, -0.25, 0.07);
}

void Hourglass(const IconPen& p) {
  cairo_t* cr = p.cr;
  Poly(p, {-0.28, -0.38, 0.28, -0.38, 0.04, 0, 0.28, 0.38, -0.28, 0.38, -0.04, 0});
  cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.9);
  cairo_fill_preserve(cr);
  p.Ink();
  // The sand still above the waist and the heap below it are two polygons in one path, filled
  // together.
  Poly(p, {-0.14, -0.15, 0.14, -0.15, 0.02, -0.02, -0.02, -0.02});
  Poly(p, {-0.22, 0.34, 0.22, 0.34, 0, 0.12});
  SetColour(cr, {1.0, 0.75, 0.25});
  cairo_fill(cr);
  // The wooden caps come last and span 0.37 to 0.47 at both ends, hiding the glass edges at 0.38.
  for (double v : {-0.42, 0.42}) {
    RoundedRect(cr, p.X(-0.36), p.Y(v - 0.05), 0.72 * p.s, 0.1 * p.s, 0.04 * p.s);
    p.Fill(0.75, 0.45, 0.2, 0.5, 0.28, 0.1);
    p.Ink();
  }
}

void Star(const IconPen& p) {
  cairo_t* cr = p.cr;
  for (int k = 0; k < 10; ++k) {
    // Ten points 36 degrees apart, beginning straight up, take the outer and the inner radius in
    // turn. The lower tips reach just 0.39 below the centre against 0.48 above it, so the shift of
    // 0.04 centres the star: it spans about -0.44 to 0.43.
    const double a = -M_PI / 2 + k * M_PI / 5;
    const double r = k % 2 == 0 ? 0.48 : 0.2;
    const double u = r * std::cos(a), v = r * std::sin(a) + 0.04;
    if (k == 0)
      cairo_move_to(cr, p.X(u), p.Y(v));
    else
      cairo_line_to(cr, p.X(u), p.Y(v));
  }
  cairo_close_path(cr);
  p.Fill(1, 0.97, 0.5, 1, 0.7, 0.1);
  p.Ink();
}

void Trophy(const IconPen& p) {
  cairo_t* cr = p.cr;
  // Each handle is a ring stroked in ink and then in gold at half the width, leaving a rim of
  // 0.025. The cup is painted afterwards and hides part of the inner halves.
  for (double side : {-1.0, 1.0}) {
    p.Ellipse(side * 0.28, -0.18, 0.13, 0.13);
    StrokeInk(cr, p.s * 0.1);
    p.Ellipse(side * 0.28, -0.18, 0.13, 0.13);
    cairo_set_source_rgb(cr, 1, 0.8, 0.2);
    cairo_set_line_width(cr, p.s * 0.05);
    cairo_stroke(cr);
  }
  // The outline goes down the right side through the stem and back up the left. The stem ends at
  // 0.26, exactly where the base begins.
  cairo_move_to(cr, p.X(-0.28), p.Y(-0.38));
  cairo_line_to(cr, p.X(0.28), p.Y(-0.38));
  cairo_curve_to(cr, p.X(0.28), p.Y(0.05), p.X(0.1), p.Y(0.1), p.X(0.06), p.Y(0.14));
  cairo_line_to(cr, p.X(0.06), p.Y(0.26));
  cairo_line_to(cr, p.X(-0.06), p.Y(0.26));
  cairo_line_to(cr, p.X(-0.06), p.Y(0.14));
  cairo_curve_to(cr, p.X(-0.1), p.Y(0.1), p.X(-0.28), p.Y(0.05), p.X(-0.28), p.Y(-0.38));
  p.Fill(1, 0.92, 0.45, 0.9, 0.6, 0.1);
  p.Ink();
  RoundedRect(cr, p.X(-0.2), p.Y(0.26), 0.4 * p.s, 0.16 * p.s, 0.04 * p.s);
  p.Fill(0.7, 0.42, 0.2, 0.5, 0.28, 0.12);
  p.Ink();
  Shine(p, -0.14, -0.25, 0.05);
}

void Parcel(const IconPen& p) {
  cairo_t* cr = p.cr;
  RoundedRect(cr, p.X(-0.36), p.Y(-0.22), 0.72 * p.s, 0.58 * p.s, 0.06 * p.s);
  p.Fill(0.95, 0.75, 0.45, 0.75, 0.5, 0.25);
  p.Ink();
  cairo_rectangle(cr, p.X(-0.06), p.Y(-0.22), 0.12 * p.s, 0.58 * p.s);
  cairo_set_source_rgb(cr, 0.9, 0.2, 0.3);
  cairo_fill(cr);
  // The two loops touch at the middle and end at -0.22, the top edge of the box, so the bow rests
  // on the ribbon.
  p.Ellipse(-0.12, -0.3, 0.12, 0.08);
  p.Ellipse(0.12, -0.3, 0.12, 0.08);
  cairo_set_source_rgb(cr, 0.95, 0.25, 0.35);
  cairo_fill_preserve(cr);
  p.Ink();
}

}  // namespace

void DrawItemIcon(const IconPen& p, Icon icon) {
  switch (icon) {
    case Icon::Diamond:
      return Diamond(p);
    case Icon::Snowflake:
      return Snowflake(p);
    case Icon::Bottle:
      return Bottle(p);
    case Icon::Clock:
      return Clock(p);
    case Icon::Banana:
      return Banana(p);
    case Icon::Pear:
      return Pear(p);
    case Icon::Balloon:
      return Balloon(p);
    case Icon::Hourglass:
      return Hourglass(p);
    case Icon::Star:
      return Star(p);
    case Icon::Trophy:
      return Trophy(p);
    // Any item without a case of its own is drawn as the parcel.
    default:
      return Parcel(p);
  }
}
