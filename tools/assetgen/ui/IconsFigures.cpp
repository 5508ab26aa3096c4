// Little portraits of the hero, the raven and the four creatures, for the help pages and screens.
#include <cmath>

#include "Icons.h"
#include "Style.h"

namespace {

// The white is filled with its path kept so that the same ellipse can be outlined. The pupil sits
// a quarter of the radius to the right and slightly low, so every figure looks the same way.
void Eye(const IconPen& p, double u, double v, double r) {
  p.Ellipse(u, v, r, r * 1.15);
  SetColour(p.cr, kWhite);
  cairo_fill_preserve(p.cr);
  p.Ink();
  p.Ellipse(u + r * 0.25, v + r * 0.15, r * 0.5, r * 0.55);
  SetColour(p.cr, kInk);
  cairo_fill(p.cr);
}

// Parts are painted from back to front, each hiding the joint of the one before: the body reaches
// down to 0.29 over legs that start at 0.18, and the helmet reaches down to 0 over a body that
// starts at -0.05.
void Spaceman(const IconPen& p) {
  cairo_t* cr = p.cr;
  for (double side : {-1.0, 1.0}) {  // legs
    RoundedRect(cr, p.X(side * 0.12 - 0.08), p.Y(0.18), 0.16 * p.s, 0.3 * p.s, 0.06 * p.s);
    p.Fill(0.95, 0.95, 1.0, 0.7, 0.72, 0.85);
    p.Ink();
  }
  RoundedRect(cr, p.X(-0.24), p.Y(-0.05), 0.48 * p.s, 0.34 * p.s, 0.12 * p.s);  // body
  p.Fill(1, 0.6, 0.3, 0.9, 0.35, 0.15);
  p.Ink();
  p.Ellipse(0, -0.24, 0.26, 0.24);  // helmet
  p.Fill(1, 1, 1, 0.78, 0.8, 0.9);
  p.Ink();
  p.Ellipse(0.04, -0.23, 0.17, 0.14);  // visor
  p.Fill(0.5, 0.85, 1, 0.15, 0.4, 0.85);
  p.Ink();
  p.Ellipse(0.0, -0.28, 0.05, 0.03);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
  cairo_move_to(cr, p.X(-0.1), p.Y(-0.46));
  cairo_line_to(cr, p.X(-0.14), p.Y(-0.52));
  StrokeInk(cr, p.Outline());
}

void Raven(const IconPen& p) {
  cairo_t* cr = p.cr;
  p.Ellipse(0.02, 0.08, 0.3, 0.2);  // body
  p.Fill(0.35, 0.3, 0.45, 0.12, 0.1, 0.18);
  p.Ink();
  // The wing comes after the body, so its root lies on top of the back, and before the head.
  cairo_move_to(cr, p.X(-0.05), p.Y(0.02));  // wing raised
  cairo_curve_to(cr, p.X(-0.05), p.Y(-0.35), p.X(0.3), p.Y(-0.45), p.X(0.4), p.Y(-0.35));
  cairo_curve_to(cr, p.X(0.25), p.Y(-0.2), p.X(0.25), p.Y(0.0), p.X(0.2), p.Y(0.05));
  cairo_close_path(cr);
  p.Fill(0.4, 0.35, 0.5, 0.15, 0.12, 0.22);
  p.Ink();
  p.Ellipse(-0.3, -0.05, 0.14, 0.13);  // head
  p.Fill(0.35, 0.3, 0.45, 0.15, 0.12, 0.22);
  p.Ink();
  cairo_move_to(cr, p.X(-0.4), p.Y(-0.08));  // beak
  cairo_line_to(cr, p.X(-0.52), p.Y(-0.02));
  cairo_line_to(cr, p.X(-0.4), p.Y(0.02));
  cairo_close_path(cr);
  p.Fill(1, 0.75, 0.2, 0.95, 0.5, 0.1);
  p.Ink();
  Eye(p, -0.33, -0.08, 0.045);
}

void Kangaroo(const IconPen& p) {
  cairo_t* cr = p.cr;
  // The tail is an open curve, so its outline comes from two strokes of the same path: ink 0.12 of
  // the side wide, then fur colour 0.07 wide, which leaves a dark rim of 0.025 on both sides. The
  // two curves must stay identical.
  cairo_move_to(cr, p.X(0.15), p.Y(0.3));  // tail
  cairo_curve_to(cr, p.X(0.35), p.Y(0.35), p.X(0.45), p.Y(0.3), p.X(0.5), p.Y(0.2));
  StrokeInk(cr, p.s * 0.12);
  cairo_move_to(cr, p.X(0.15), p.Y(0.3));
  cairo_curve_to(cr, p.X(0.35), p.Y(0.35), p.X(0.45), p.Y(0.3), p.X(0.5), p.Y(0.2));
  cairo_set_source_rgb(cr, 0.85, 0.55, 0.3);
  cairo_set_line_width(cr, p.s * 0.07);
  cairo_stroke(cr);
  p.Ellipse(0.0, 0.18, 0.22, 0.26);  // body
  p.Fill(0.95, 0.7, 0.4, 0.8, 0.45, 0.2);
  p.Ink();
  p.Ellipse(0.02, 0.26, 0.12, 0.12);  // pouch
  p.Fill(1, 0.85, 0.6, 0.95, 0.75, 0.5);
  p.Ink();
  // The ears stand at -0.16 and 0.04, evenly about the head's centre at -0.06. They are drawn
  // first so that the head covers their lower ends.
  for (double side : {-1.0, 1.0}) {  // ears
    p.Ellipse(side * 0.1 - 0.06, -0.42, 0.06, 0.14);
    p.Fill(0.95, 0.7, 0.4, 0.8, 0.45, 0.2);
    p.Ink();
  }
  p.Ellipse(-0.06, -0.2, 0.18, 0.16);  // head
  p.Fill(0.95, 0.7, 0.4, 0.8, 0.45, 0.2);
  p.Ink();
  Eye(p, -0.12, -0.24, 0.05);
  Eye(p, 0.02, -0.24, 0.05);
  p.Ellipse(-0.06, -0.1, 0.04, 0.03);
  SetColour(cr, kInk);
  cairo_fill(cr);
}

void Mouse(const IconPen& p) {
  cairo_t* cr = p.cr;
  // Drawn before the body, which hides the end where the tail begins.
  cairo_move_to(cr, p.X(0.25), p.Y(0.3));  // tail
  cairo_curve_to(cr, p.X(0.5), p.Y(0.4), p.X(0.5), p.Y(0.1), p.X(0.42), p.Y(0.05));
  StrokeInk(cr, p.Outline() * 1.2);
  p.Ellipse(0.05, 0.18, 0.28, 0.22);  // body
  p.Fill(0.8, 0.8, 0.85, 0.5, 0.5, 0.58);
  p.Ink();
  // These centres lie 0.21 to either side of the head's centre at -0.15; moving the head means
  // moving them too.
  for (double u : {-0.36, 0.06}) {  // ears
    p.Ellipse(u, -0.26, 0.14, 0.14);
    p.Fill(1, 0.7, 0.75, 0.8, 0.45, 0.55);
    p.Ink();
  }
  p.Ellipse(-0.15, -0.08, 0.2, 0.17);  // head
  p.Fill(0.8, 0.8, 0.85, 0.55, 0.55, 0.62);
  p.Ink();
  Eye(p, -0.22, -0.12, 0.05);
  Eye(p, -0.08, -0.12, 0.05);
  p.Ellipse(-0.3, 0.0, 0.05, 0.04);
  SetColour(cr, {1, 0.5, 0.6});
  cairo_fill_preserve(cr);
  p.Ink();
}

void Blue(const IconPen& p) {
  cairo_t* cr = p.cr;
  // One outline runs from the lower left over the dome and back along a wavy hem. The last curve
  // must end at the starting point, because the path is not closed explicitly and a difference
  // would leave a gap in the ink.
  cairo_move_to(cr, p.X(-0.4), p.Y(0.38));
  cairo_curve_to(cr, p.X(-0.45), p.Y(-0.1), p.X(-0.3), p.Y(-0.42), p.X(0), p.Y(-0.42));
  cairo_curve_to(cr, p.X(0.3), p.Y(-0.42), p.X(0.45), p.Y(-0.1), p.X(0.4), p.Y(0.38));
  cairo_curve_to(cr, p.X(0.2), p.Y(0.3), p.X(0.15), p.Y(0.42), p.X(0), p.Y(0.36));
  cairo_curve_to(cr, p.X(-0.15), p.Y(0.42), p.X(-0.2), p.Y(0.3), p.X(-0.4), p.Y(0.38));
  p.Fill(0.5, 0.7, 1, 0.15, 0.3, 0.85);
  p.Ink();
  Eye(p, -0.12, -0.12, 0.09);
  Eye(p, 0.12, -0.12, 0.09);
  // With y pointing down, the angles from 0.3 to just under half a turn trace the lower part of
  // the circle, a smile. The eyes end with a plain fill, which clears the path; otherwise the arc
  // would be joined to it by a line.
  cairo_arc(cr, p.X(0), p.Y(0.08), 0.12 * p.s, 0.3, M_PI - 0.3);
  StrokeInk(cr, p.Outline());
}

void Toothy(const IconPen& p) {
  cairo_t* cr = p.cr;
  p.Ellipse(0, 0, 0.42, 0.38);
  p.Fill(0.6, 0.95, 0.4, 0.25, 0.65, 0.2);
  p.Ink();
  cairo_move_to(cr, p.X(-0.3), p.Y(0.02));  // open mouth
  cairo_curve_to(cr, p.X(-0.2), p.Y(0.35), p.X(0.2), p.Y(0.35), p.X(0.3), p.Y(0.02));
  cairo_close_path(cr);
  SetColour(cr, {0.55, 0.1, 0.2});
  cairo_fill_preserve(cr);
  p.Ink();
  for (int k = 0; k < 4; ++k) {  // teeth along the upper lip
    // The teeth are centred at -0.22, -0.07, 0.08 and 0.23. Each is 0.1 wide, which leaves 0.05
    // between neighbours and keeps them all within the mouth's corners at -0.3 and 0.3.
    const double u = -0.22 + k * 0.15;
    cairo_move_to(cr, p.X(u - 0.05), p.Y(0.03));
    cairo_line_to(cr, p.X(u + 0.05), p.Y(0.03));
    cairo_line_to(cr, p.X(u), p.Y(0.13));
    cairo_close_path(cr);
    SetColour(cr, kWhite);
    cairo_fill_preserve(cr);
    StrokeInk(cr, p.Outline() * 0.6);
  }
  Eye(p, -0.13, -0.18, 0.08);
  Eye(p, 0.13, -0.18, 0.08);
}

void Spark(const IconPen& p) {
  const double colours[4][3] = {{1, 0.9, 0.3}, {0.4, 0.9, 1}, {1, 0.4, 0.7}, {0.5, 1, 0.5}};
  for (int k = 0; k < 4; ++k) {
    // Dots a quarter turn apart, tilted by 0.4 radians so that they do not line up with the axes.
    // Their inner edges are 0.18 from the middle, clear of the central ball of radius 0.14.
    const double a = k * M_PI / 2 + 0.4;
    p.Ellipse(0.28 * std::cos(a), 0.28 * std::sin(a), 0.1, 0.1);
    cairo_set_source_rgb(p.cr, colours[k][0], colours[k][1], colours[k][2]);
    cairo_fill_preserve(p.cr);
    p.Ink();
  }
  p.Ellipse(0, 0, 0.14, 0.14);
  p.Fill(1, 1, 0.9, 1, 0.8, 0.3);
  p.Ink();
}

}  // namespace

void DrawFigureIcon(const IconPen& p, Icon icon) {
  switch (icon) {
    case Icon::Spaceman:
      return Spaceman(p);
    case Icon::Raven:  // its beak reaches past the left edge: draw it a little smaller, to the right
      // The smaller pen brings the beak's tip from -0.52 to -0.52 * 0.9 + 0.05 = -0.418 of the
      // full side, inside the square.
      return Raven({p.cr, p.cx + 0.05 * p.s, p.cy, p.s * 0.9});
    case Icon::Kangaroo:
      return Kangaroo(p);
    case Icon::Mouse:
      return Mouse(p);
    case Icon::Blue:
      return Blue(p);
    case Icon::Toothy:
      return Toothy(p);
    // DrawIcon sends everything after Cross here, so a figure added to the enum without a case of
    // its own comes out as the spark.
    default:
      return Spark(p);
  }
}
