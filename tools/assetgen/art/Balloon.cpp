// The balloons of the bonus levels: three floating pictures and three of the burst. The sprite is
// drawn 1 unit above the balloon's box centre, so the body sits low in the picture.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kRubber = Hex(0xff4f7a);

// The origin is moved to the knot before rotating, so string and body swing about it together.
// Stretch divides the width and multiplies the height, which keeps the area: 1.03 gives radii of
// about 0.89 and 1.15.
void Body(cairo_t* cr, double sway, double stretch) {
  cairo_save(cr);
  cairo_translate(cr, 0, -1.3);
  cairo_rotate(cr, sway * kPi / 180);
  cairo_move_to(cr, 0, -0.1);
  cairo_curve_to(cr, 0.3, -0.5, -0.3, -0.8, 0.05, -1.2);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.04);
  cairo_stroke(cr);
  PolygonPath(cr, {{-0.12, -0.1}, {0.12, -0.1}, {0, 0.08}});
  Paint(cr, kRubber);
  EllipsePath(cr, 0, 1.05, 0.92 / stretch, 1.12 * stretch);
  Paint(cr, kRubber);
  EllipsePath(cr, -0.38, 1.5, 0.16, 0.32, -25);
  SetColor(cr, {1, 1, 1}, 0.65);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The star grows with size, while shreds is how far the scraps have flown from the centre.
void Burst(cairo_t* cr, double size, double shreds, double alpha) {
  StarPath(cr, 0, -0.3, 1.3 * size, 0.6 * size, 9, 10);
  SetColor(cr, Hex(0xffe14a), alpha * 0.9);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk, alpha);
  cairo_set_line_width(cr, Px(cr, kOutlinePixels));
  cairo_stroke(cr);
  // Seeded afresh on each call, so a scrap keeps its direction from one burst picture to the next
  // and only its distance changes.
  Rng rng(17);
  for (int i = 0; i < 9; ++i) {
    const double a = i * 2 * kPi / 9 + rng.Uniform(-0.2, 0.2);
    const double r = shreds * rng.Uniform(0.8, 1.2);
    EllipsePath(cr, r * std::cos(a), -0.3 + r * std::sin(a), 0.16, 0.07, a * 180 / kPi + 60);
    Paint(cr, kRubber, alpha);
  }
}

// Frames count from 1, and the tables are indexed with frame - 1. Frame 4 paints a squashed body
// over the burst, 5 the burst alone, 6 a faint remainder with the scraps farther out.
Bytes Frame(int frame) {
  Picture pic(5.12, 5.12, kCharacterPpu);
  cairo_t* cr = pic.Cr();
  static const double kSway[3] = {-6, 0, 6};
  static const double kStretch[3] = {1.0, 1.03, 1.0};
  if (frame <= 3) {
    Body(cr, kSway[frame - 1], kStretch[frame - 1]);
  } else if (frame == 4) {
    Burst(cr, 0.9, 0.9, 1);
    Body(cr, 0, 0.85);
  } else if (frame == 5) {
    Burst(cr, 1.2, 1.6, 1);
  } else {
    Burst(cr, 0.6, 2.1, 0.45);
  }
  return pic.Png();
}

}  // namespace

Frames BalloonFrames() {
  Frames f;
  for (int i = 1; i <= 6; ++i) f.push_back(Frame(i));
  return f;
}
