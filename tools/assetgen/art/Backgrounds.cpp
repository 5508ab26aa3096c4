// The three level backgrounds and the landscape of the menu scene, at their on-screen size.
// A level background's sprite covers 40.96 units square, of which the middle 32 x 24 show.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBackUnits = 40.96;

// Coordinates are centred with y pointing up, so the top colour belongs at h / 2.
void Sky(cairo_t* cr, double w, double h, Rgb top, Rgb bottom) {
  cairo_rectangle(cr, -w / 2, -h / 2, w, h);
  FillVertical(cr, top, bottom, h / 2, -h / 2);
}

// A rolling skyline of hills from x0 to x1 whose crest wanders around baseY.
void Hills(cairo_t* cr, Rng& rng, double x0, double x1, double baseY, double amp, Rgb colour, double bottom,
           bool outline) {
  // The crest is a slow sine plus a faster one at 0.4 strength, so it stays within 1.4 * amp of
  // baseY. These four draws advance the shared generator, and whatever is drawn later depends on
  // them.
  const double p1 = rng.Uniform(0, 6), p2 = rng.Uniform(0, 6), f1 = rng.Uniform(0.15, 0.25),
               f2 = rng.Uniform(0.4, 0.6);
  cairo_move_to(cr, x0, bottom);
  // From -21 to 21 this samples 169 points; the small slack keeps the last one at x1.
  for (double x = x0; x <= x1 + 0.01; x += 0.25)
    cairo_line_to(cr, x, baseY + amp * (std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2)));
  cairo_line_to(cr, x1, bottom);
  cairo_close_path(cr);
  FillVertical(cr, Lighter(colour, 0.15), Darker(colour, 0.15), baseY + amp, bottom);
  if (!outline) return;
  // The fill consumed the path, so the crest is traced again, this time left open so that no line
  // runs down the sides or along the bottom.
  cairo_move_to(cr, x0, baseY + amp * (std::sin(x0 * f1 + p1) + 0.4 * std::sin(x0 * f2 + p2)));
  for (double x = x0; x <= x1 + 0.01; x += 0.25)
    cairo_line_to(cr, x, baseY + amp * (std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2)));
  SetColor(cr, kInk, 0.5);
  cairo_set_line_width(cr, Px(cr, 2));
  cairo_stroke(cr);
}

// A faint cloud of the far sky: overlapping puffs filled as one shape.
void SoftCloud(cairo_t* cr, double x, double y, double size, double alpha) {
  for (int i = 0; i < 5; ++i) {
    // The middle puff is the largest: a size of 2 gives radii 0.66, 0.78, 0.9, 0.78 and 0.66.
    const double dx = (i - 2) * size * 0.45, r = size * (0.45 - 0.06 * std::abs(i - 2));
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + dx, y + r * 0.3, r, 0, 2 * kPi);
  }
  // With the winding rule overlaps stay filled, and the single fill applies alpha once, so no
  // brighter patches appear where puffs meet.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColor(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
}

struct TSpan {
  double lo, hi;
};

// A soft cloud at a random place and size. The size is drawn first, then y, then x: the order the
// pictures were first made in.
void RandomCloud(cairo_t* cr, Rng& rng, TSpan x, TSpan y, TSpan size, double alpha) {
  const double s = rng.Uniform(size.lo, size.hi);
  const double cy = rng.Uniform(y.lo, y.hi);
  const double cx = rng.Uniform(x.lo, x.hi);
  SoftCloud(cr, cx, cy, s, alpha);
}

void Stars(cairo_t* cr, Rng& rng, double w, double h, int count) {
  for (int i = 0; i < count; ++i) {
    // The offset of 6 keeps stars out of the lowest six units.
    const double x = rng.Uniform(-w / 2, w / 2), y = rng.Uniform(-h / 2 + 6, h / 2);
    const double r = rng.Uniform(0.03, 0.09);
    // A glint takes no further random draw while a plain dot takes one more for its alpha, so
    // changing this choice moves all later stars.
    if (rng.Below(9) == 0)
      Glint(cr, x, y, r * 4, 0.9);
    else {
      cairo_arc(cr, x, y, r, 0, 2 * kPi);
      SetColor(cr, Hex(0xfff8d8), rng.Uniform(0.4, 1));
      cairo_fill(cr);
    }
  }
}

void Planet(cairo_t* cr, double x, double y, double r, Rgb c, bool ring) {
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  Paint(cr, c);
  if (!ring) return;
  // The ring is stroked over the finished disc, so both its near and far sides cross the planet.
  // For r = 1.6 it measures 2.88 by 0.56 from its centre.
  EllipsePath(cr, x, y, r * 1.8, r * 0.35, -15);
  SetColor(cr, Lighter(c, 0.5), 0.8);
  cairo_set_line_width(cr, r * 0.15);
  cairo_stroke(cr);
}

Bytes DayBackground() {
  Picture pic(kBackUnits, kBackUnits, kBackdropPpu);
  cairo_t* cr = pic.Cr();
  Rng rng(11);
  Sky(cr, kBackUnits, kBackUnits, Hex(0x4aa8f0), Hex(0xd8f4ff));
  for (int i = 0; i < 7; ++i) RandomCloud(cr, rng, {-18, 18}, {0, 12}, {2, 4}, 0.55);
  Hills(cr, rng, -21, 21, -5, 1.6, Hex(0x9fd0c8), -21, false);
  Hills(cr, rng, -21, 21, -8, 1.4, Hex(0x6cc26a), -21, true);
  Hills(cr, rng, -21, 21, -10.5, 1.0, Hex(0x3f9e4a), -21, true);
  pic.KeepAlphaChannel();
  return pic.Png();
}

Bytes SunsetBackground() {
  Picture pic(kBackUnits, kBackUnits, kBackdropPpu);
  cairo_t* cr = pic.Cr();
  Rng rng(23);
  Sky(cr, kBackUnits, kBackUnits, Hex(0x5a3f9a), Hex(0xffb46a));
  cairo_arc(cr, 6, -3, 3.2, 0, 2 * kPi);
  SetColor(cr, Hex(0xffe08a), 0.9);
  cairo_fill(cr);
  for (int i = 0; i < 5; ++i) RandomCloud(cr, rng, {-18, 18}, {2, 11}, {2, 3.5}, 0.3);
  Hills(cr, rng, -21, 21, -4.5, 2.2, Hex(0xb0609a), -21, false);
  Hills(cr, rng, -21, 21, -8, 1.6, Hex(0x7a4a8a), -21, true);
  Hills(cr, rng, -21, 21, -10.8, 0.9, Hex(0x4a3470), -21, true);
  pic.KeepAlphaChannel();
  return pic.Png();
}

Bytes NightBackground() {
  Picture pic(kBackUnits, kBackUnits, kBackdropPpu);
  cairo_t* cr = pic.Cr();
  Rng rng(37);
  Sky(cr, kBackUnits, kBackUnits, Hex(0x0c0f35), Hex(0x3a3f8f));
  // Stars come first, so the planets, the moon and the hills hide those behind them.
  Stars(cr, rng, kBackUnits, kBackUnits, 260);
  Planet(cr, 10, 7, 1.6, Hex(0xf0a0c8), true);
  Planet(cr, -5, 9.5, 0.7, Hex(0x9fe0a0), false);
  cairo_arc(cr, -12, 5, 2.2, 0, 2 * kPi);
  Paint(cr, Hex(0xfff3c0));
  for (const Point& c : {Point{-12.6, 5.6}, Point{-11.3, 4.3}, Point{-11.6, 6.2}}) {
    cairo_arc(cr, c.x, c.y, 0.35, 0, 2 * kPi);
    SetColor(cr, Hex(0xe0d49a));
    cairo_fill(cr);
  }
  Hills(cr, rng, -21, 21, -7, 1.8, Hex(0x2c3a78), -21, false);
  Hills(cr, rng, -21, 21, -10.5, 1.0, Hex(0x1c2456), -21, true);
  pic.KeepAlphaChannel();
  return pic.Png();
}

// Five petals, 72 degrees apart, reach 0.28 from the centre. The yellow middle is painted last to
// cover their inner ends.
void Flower(cairo_t* cr, double x, double y, Rgb petal) {
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * kPi / 5;
    cairo_arc(cr, x + 0.16 * std::cos(a), y + 0.16 * std::sin(a), 0.12, 0, 2 * kPi);
    PaintFlat(cr, petal);
  }
  cairo_arc(cr, x, y, 0.09, 0, 2 * kPi);
  PaintFlat(cr, Hex(0xffd23a));
}

}  // namespace

Frames GameBackgrounds() {
  return {DayBackground(), SunsetBackground(), NightBackground()};
}

// The menu scene: sky, hills and a meadow along the bottom edge, where the figures walk with their
// feet just below the screen.
Bytes MenuBackground() {
  Picture pic(32, 24, kScreenPpu);
  cairo_t* cr = pic.Cr();
  Rng rng(5);
  Sky(cr, 32, 24, Hex(0x3f9df0), Hex(0xcff0ff));
  for (int i = 0; i < 5; ++i) RandomCloud(cr, rng, {-15, 15}, {1, 6}, {1.5, 3}, 0.45);
  Hills(cr, rng, -16.5, 16.5, -4, 1.5, Hex(0x94cfc0), -12.5, false);
  Hills(cr, rng, -16.5, 16.5, -7, 1.2, Hex(0x74c86a), -12.5, true);
  Hills(cr, rng, -16.5, 16.5, -9.6, 0.5, Hex(0x4aae4a), -12.5, true);
  for (int i = 0; i < 14; ++i) {
    static const Rgb petals[3] = {Hex(0xff7a9a), Hex(0xffffff), Hex(0xb08aff)};
    // y before x, the order the picture was first made in.
    const double y = rng.Uniform(-11.8, -10.2);
    const double x = rng.Uniform(-15.5, 15.5);
    Flower(cr, x, y, petals[i % 3]);
  }
  pic.KeepAlphaChannel();
  return pic.Png();
}
