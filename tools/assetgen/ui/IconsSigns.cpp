// The signs beside the option rows and the answer buttons.
#include <cmath>

#include "Icons.h"
#include "Style.h"

namespace {

// The stand goes first because the case is painted over its top: the stand starts at 0.2 and the
// case reaches down to -0.38 + 0.62 = 0.24, which hides the join.
void Monitor(const IconPen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, p.X(-0.12), p.Y(0.2));
  cairo_line_to(cr, p.X(-0.18), p.Y(0.4));
  cairo_line_to(cr, p.X(0.18), p.Y(0.4));
  cairo_line_to(cr, p.X(0.12), p.Y(0.2));
  cairo_close_path(cr);
  p.Fill(0.7, 0.65, 0.8, 0.45, 0.4, 0.55);
  p.Ink();
  RoundedRect(cr, p.X(-0.46), p.Y(-0.38), 0.92 * p.s, 0.62 * p.s, 0.08 * p.s);
  p.Fill(0.75, 0.7, 0.85, 0.5, 0.45, 0.6);
  p.Ink();
  RoundedRect(cr, p.X(-0.37), p.Y(-0.3), 0.74 * p.s, 0.46 * p.s, 0.04 * p.s);
  FillVertical(cr, p.Y(-0.3), p.Y(0.16), {0.5, 0.85, 1.0}, {0.2, 0.45, 0.9});
  p.Ink();
}

void Speaker(const IconPen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, p.X(-0.42), p.Y(-0.12));
  cairo_line_to(cr, p.X(-0.22), p.Y(-0.12));
  cairo_line_to(cr, p.X(0.05), p.Y(-0.36));
  cairo_line_to(cr, p.X(0.05), p.Y(0.36));
  cairo_line_to(cr, p.X(-0.22), p.Y(0.12));
  cairo_line_to(cr, p.X(-0.42), p.Y(0.12));
  cairo_close_path(cr);
  p.Fill(1, 0.8, 0.35, 0.9, 0.45, 0.15);
  p.Ink();
  for (double r : {0.18, 0.32}) {
    // A new sub-path keeps Cairo from joining the first arc's end to the second one's start with a
    // line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, p.X(0.08), p.Y(0), r * p.s, -0.8, 0.8);
  }
  StrokeInk(cr, p.Outline() * 1.5);
}

void Note(const IconPen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, p.X(-0.1), p.Y(0.28));
  cairo_line_to(cr, p.X(-0.1), p.Y(-0.38));
  cairo_line_to(cr, p.X(0.3), p.Y(-0.42));
  cairo_line_to(cr, p.X(0.3), p.Y(0.2));
  StrokeInk(cr, p.Outline() * 2.2);
  for (double u : {-0.22, 0.18}) {
    // Each head sits 0.12 left of its stem and 0.02 below its end, so the left stem's (-0.1, 0.28)
    // gives (-0.22, 0.3). Heads come after the stems to cover their ends.
    const double v = u < 0 ? 0.3 : 0.22;
    p.Ellipse(u, v, 0.15, 0.11);
    p.Fill(0.75, 0.5, 1.0, 0.45, 0.2, 0.8);
    p.Ink();
  }
}

void Globe(const IconPen& p) {
  cairo_t* cr = p.cr;
  p.Ellipse(0, 0, 0.42, 0.42);
  p.Fill(0.5, 0.85, 1.0, 0.15, 0.45, 0.9);
  p.Ink();
  // Two green continents, clipped to the globe.
  cairo_save(cr);
  p.Ellipse(0, 0, 0.42, 0.42);
  // Clipping uses up the ellipse's path, so the continents start on an empty one; only the restore
  // below lifts the clip again.
  cairo_clip(cr);
  p.Ellipse(-0.18, -0.12, 0.2, 0.16);
  p.Ellipse(0.2, 0.18, 0.18, 0.2);
  p.Fill(0.55, 0.9, 0.35, 0.25, 0.65, 0.2);
  StrokeInk(cr, p.Outline() * 0.7);
  cairo_restore(cr);
  // The continents cover part of the rim's inner ink, so the rim is stroked again once the clip is
  // gone.
  p.Ellipse(0, 0, 0.42, 0.42);
  p.Ink();
}

void Key(const IconPen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, p.X(-0.05), p.Y(-0.06));
  cairo_line_to(cr, p.X(0.44), p.Y(-0.06));
  cairo_line_to(cr, p.X(0.44), p.Y(0.16));
  cairo_line_to(cr, p.X(0.34), p.Y(0.16));
  cairo_line_to(cr, p.X(0.34), p.Y(0.06));
  cairo_line_to(cr, p.X(0.26), p.Y(0.06));
  cairo_line_to(cr, p.X(0.26), p.Y(0.18));
  cairo_line_to(cr, p.X(0.16), p.Y(0.18));
  cairo_line_to(cr, p.X(0.16), p.Y(0.06));
  cairo_line_to(cr, p.X(-0.05), p.Y(0.06));
  cairo_close_path(cr);
  p.Fill(1, 0.9, 0.4, 0.85, 0.6, 0.1);
  p.Ink();
  p.Ellipse(-0.24, 0, 0.2, 0.2);
  p.Fill(1, 0.9, 0.4, 0.85, 0.6, 0.1);
  p.Ink();
  p.Ellipse(-0.28, 0, 0.07, 0.07);
  // The hole is painted in cream, not cut out, so the background does not show through it.
  SetColour(cr, kCream);
  cairo_fill_preserve(cr);
  p.Ink();
}

// One path is stroked twice, wide in ink and then narrow in green, which leaves an ink border of
// (0.24 - 0.13) / 2 = 0.055 of the icon's size on each side. The first stroke must preserve the
// path for the second.
void Check(const IconPen& p) {
  cairo_t* cr = p.cr;
  cairo_move_to(cr, p.X(-0.34), p.Y(0.02));
  cairo_line_to(cr, p.X(-0.1), p.Y(0.28));
  cairo_line_to(cr, p.X(0.36), p.Y(-0.3));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  SetColour(cr, kInk);
  cairo_set_line_width(cr, p.s * 0.24);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.35, 0.85, 0.3);
  cairo_set_line_width(cr, p.s * 0.13);
  cairo_stroke(cr);
}

void Cross(const IconPen& p) {
  cairo_t* cr = p.cr;
  // Both bars get their ink before either gets its red, so no ink edge cuts across the middle.
  // Each stroke clears the path, hence the rebuilding in every pass.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, p.X(-0.28), p.Y(-0.28));
    cairo_line_to(cr, p.X(0.28), p.Y(0.28));
    cairo_move_to(cr, p.X(0.28), p.Y(-0.28));
    cairo_line_to(cr, p.X(-0.28), p.Y(0.28));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (pass == 0) {
      SetColour(cr, kInk);
      cairo_set_line_width(cr, p.s * 0.24);
    } else {
      cairo_set_source_rgb(cr, 0.95, 0.3, 0.3);
      cairo_set_line_width(cr, p.s * 0.13);
    }
    cairo_stroke(cr);
  }
}

}  // namespace

void DrawSignIcon(const IconPen& p, Icon icon) {
  switch (icon) {
    case Icon::Monitor:
      return Monitor(p);
    case Icon::Speaker:
      return Speaker(p);
    case Icon::Note:
      return Note(p);
    case Icon::Globe:
      return Globe(p);
    case Icon::Key:
      return Key(p);
    case Icon::Check:
      return Check(p);
    // An icon without its own case comes out as the cross, so a new sign needs a case here.
    default:
      return Cross(p);
  }
}
