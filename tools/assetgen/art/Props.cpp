// Platforms, the menu scene's sun, cloud and hanging vines, the drifting clouds and the spaceship.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A platform's sprite is 7.2 x 4 units; its box is 5.5 x 1 units with the top at y = 0.5.
constexpr double kTop = 0.5, kHalf = 2.85;

enum class Hang { Roots, Icicles, Drips, Moss };

struct BlockStyle {
  Rgb body, top, trim;
  Hang hang;
  uint64_t seed;
};

// The slab fills the box's width and bulges a little below it.
void BlockOutline(cairo_t* cr) {
  cairo_move_to(cr, -kHalf, kTop);
  cairo_line_to(cr, kHalf, kTop);
  cairo_curve_to(cr, kHalf + 0.06, 0.1, kHalf - 0.05, -0.3, 2.3, -0.5);
  cairo_curve_to(cr, 1.8, -0.62, 1.5, -0.72, 0.8, -0.7);
  cairo_curve_to(cr, 0.3, -0.8, -0.4, -0.78, -0.9, -0.7);
  cairo_curve_to(cr, -1.5, -0.7, -1.9, -0.6, -2.3, -0.5);
  cairo_curve_to(cr, -kHalf + 0.05, -0.3, -kHalf - 0.06, 0.1, -kHalf, kTop);
  cairo_close_path(cr);
}

void Hanging(cairo_t* cr, const BlockStyle& s, Rng& rng) {
  for (int i = 0; i < 4; ++i) {
    const double x = -2.1 + 1.4 * i + rng.Uniform(-0.3, 0.3), len = rng.Uniform(0.35, 0.75);
    const double y = -0.45 - 0.2 * std::cos(x / 2.8 * kPi / 2);
    if (s.hang == Hang::Roots) {
      cairo_move_to(cr, x, y + 0.1);
      cairo_curve_to(cr, x + 0.2, y - len * 0.4, x - 0.2, y - len * 0.7, x + 0.05, y - len);
      SetColor(cr, kInk);
      cairo_set_line_width(cr, 0.1);
      cairo_stroke_preserve(cr);
      SetColor(cr, Hex(0x8a5a32));
      cairo_set_line_width(cr, 0.05);
      cairo_stroke(cr);
    } else if (s.hang == Hang::Icicles) {
      PolygonPath(cr, {{x - 0.14, y + 0.1}, {x + 0.14, y + 0.1}, {x, y - len}});
      Paint(cr, Hex(0xd8f4ff));
    } else {
      RoundRectPath(cr, x - 0.1, y - len * 0.6, 0.2, len * 0.6 + 0.1, 0.1);
      Paint(cr, s.hang == Hang::Drips ? s.top : Hex(0x5fae3a));
    }
  }
}

void BlockBody(cairo_t* cr, const BlockStyle& s, Rng& rng) {
  Hanging(cr, s, rng);
  BlockOutline(cr);
  Paint(cr, s.body);
  cairo_save(cr);
  BlockOutline(cr);
  cairo_clip(cr);
  // Layers of rock and a few embedded stones.
  for (double y : {0.0, -0.35}) {
    cairo_move_to(cr, -3, y);
    for (double x = -3; x <= 3; x += 0.5) cairo_line_to(cr, x, y + rng.Uniform(-0.06, 0.06));
    SetColor(cr, Darker(s.body, 0.3), 0.5);
    cairo_set_line_width(cr, 0.05);
    cairo_stroke(cr);
  }
  for (int i = 0; i < 6; ++i) {
    // Drawn last to first, the order the pictures were first made in.
    const double ry = rng.Uniform(0.06, 0.1);
    const double rx = rng.Uniform(0.1, 0.18);
    const double y = rng.Uniform(-0.45, 0.15);
    const double x = rng.Uniform(-2.4, 2.4);
    EllipsePath(cr, x, y, rx, ry);
    SetColor(cr, Lighter(s.body, 0.3), 0.8);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// The cap: a scalloped layer of grass, snow or icing with tufts and flowers on top.
void BlockTop(cairo_t* cr, const BlockStyle& s, Rng& rng) {
  cairo_move_to(cr, -kHalf - 0.1, kTop + 0.08);
  cairo_line_to(cr, kHalf + 0.1, kTop + 0.08);
  const double step = (2 * kHalf + 0.2) / 9;
  for (double x = kHalf + 0.1; x > -kHalf; x -= step) {
    const double dip = kTop - 0.3 - rng.Uniform(0, 0.12);
    cairo_curve_to(cr, x, dip, x - step, dip, x - step, kTop - 0.04);
  }
  cairo_close_path(cr);
  Paint(cr, s.top);
  cairo_move_to(cr, -kHalf + 0.1, kTop + 0.03);
  cairo_line_to(cr, kHalf - 0.1, kTop + 0.03);
  SetColor(cr, Lighter(s.top, 0.55), 0.9);
  cairo_set_line_width(cr, 0.05);
  cairo_stroke(cr);
  for (int i = 0; i < 7; ++i) {
    const double x = rng.Uniform(-2.6, 2.6);
    PolygonPath(cr, {{x - 0.1, kTop + 0.05},
                     {x - 0.05, kTop + 0.2},
                     {x, kTop + 0.08},
                     {x + 0.06, kTop + 0.22},
                     {x + 0.1, kTop + 0.05}});
    SetColor(cr, Darker(s.top, 0.2));
    cairo_fill(cr);
  }
  for (int i = 0; i < 3; ++i) {
    const double x = rng.Uniform(-2.4, 2.4);
    for (int k = 0; k < 5; ++k) {
      const double a = k * 2 * kPi / 5;
      cairo_new_sub_path(cr);
      cairo_arc(cr, x + 0.07 * std::cos(a), kTop + 0.13 + 0.07 * std::sin(a), 0.055, 0, 2 * kPi);
    }
    SetColor(cr, s.trim);
    cairo_fill(cr);
    cairo_arc(cr, x, kTop + 0.13, 0.035, 0, 2 * kPi);
    SetColor(cr, Hex(0xffd23a));
    cairo_fill(cr);
  }
}

Bytes Block(const BlockStyle& s) {
  Picture pic(7.2, 4, kItemPpu);
  cairo_t* cr = pic.Cr();
  Rng rng(s.seed);
  BlockBody(cr, s, rng);
  BlockTop(cr, s, rng);
  return pic.Png();
}

void CloudPuffs(cairo_t* cr, double w, double h, uint64_t seed) {
  Rng rng(seed);
  const int n = 7;
  for (int i = 0; i < n; ++i) {
    const double t = (i + 0.5) / n;
    const double r = h * (0.22 + 0.14 * std::sin(t * kPi)) * rng.Uniform(0.85, 1.1);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -w * 0.4 + w * 0.8 * t, -h * 0.12 + r * 0.5 * std::sin(t * kPi), r, 0, 2 * kPi);
  }
  RoundRectPath(cr, -w * 0.42, -h * 0.32, w * 0.84, h * 0.3, h * 0.15);
  // Stroke every puff first and fill over it, so only the outer rim keeps an outline.
  cairo_path_t* path = cairo_copy_path(cr);
  SetColor(cr, Hex(0x8a9ac8), 0.9);
  cairo_set_line_width(cr, Px(cr, 4));
  cairo_stroke(cr);
  cairo_append_path(cr, path);
  FillVertical(cr, Hex(0xffffff), Hex(0xd6e4f5), h * 0.4, -h * 0.35);
  cairo_path_destroy(path);
}

void SunRays(cairo_t* cr) {
  for (int i = 0; i < 12; ++i) {
    const double a = i * kPi / 6;
    const double r1 = 4.6 - 0.5 * (i % 2);
    PolygonPath(cr, {{2.3 * std::cos(a - 0.16), 2.3 * std::sin(a - 0.16)},
                     {r1 * std::cos(a), r1 * std::sin(a)},
                     {2.3 * std::cos(a + 0.16), 2.3 * std::sin(a + 0.16)}});
    Paint(cr, Hex(0xffb52a));
  }
}

void SunFace(cairo_t* cr) {
  cairo_arc(cr, 0, 0, 2.5, 0, 2 * kPi);
  Paint(cr, Hex(0xffd83a));
  for (double x : {-0.8, 0.8}) {
    EllipsePath(cr, x, 0.5, 0.28, 0.4);
    SetColor(cr, kInk);
    cairo_fill(cr);
    cairo_arc(cr, x - 0.08, 0.62, 0.1, 0, 2 * kPi);
    SetColor(cr, {1, 1, 1});
    cairo_fill(cr);
    EllipsePath(cr, x * 1.6, -0.35, 0.35, 0.22);
    SetColor(cr, Hex(0xff8a5a), 0.6);
    cairo_fill(cr);
  }
  cairo_arc_negative(cr, 0, -0.1, 1.0, -0.2 * kPi, -0.8 * kPi);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.16);
  cairo_stroke(cr);
}

// A vine from above the picture down to `bottom`, with leaves and a flower at its end.
void Vine(cairo_t* cr, Rng& rng, double x, double bottom) {
  const double top = 6.2, length = top - bottom;
  cairo_move_to(cr, x, top);
  cairo_curve_to(cr, x + 0.5, top - length * 0.3, x - 0.5, top - length * 0.7, x + 0.1, bottom);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.2);
  cairo_stroke_preserve(cr);
  SetColor(cr, Hex(0x4f9a3a));
  cairo_set_line_width(cr, 0.12);
  cairo_stroke(cr);
  for (double y = 0.2; y > bottom + 0.2; y -= 0.6) {
    const double side = rng.Below(2) ? 1 : -1;
    EllipsePath(cr, x + side * 0.3, y, 0.32, 0.15, side * 30);
    Paint(cr, Hex(0x6cc84a));
  }
  for (int i = 0; i < 5; ++i) {
    const double a = i * 2 * kPi / 5;
    cairo_arc(cr, x + 0.1 + 0.22 * std::cos(a), bottom + 0.22 * std::sin(a), 0.17, 0, 2 * kPi);
    PaintFlat(cr, Hex(0xff7aa8));
  }
  cairo_arc(cr, x + 0.1, bottom, 0.13, 0, 2 * kPi);
  PaintFlat(cr, Hex(0xffd23a));
}

// A fringe of leaves along the top edge.
void LeafFringe(cairo_t* cr, Rng& rng) {
  for (double x = -2.9; x < 3; x += 0.32) {
    const double len = rng.Uniform(0.35, 0.8), tilt = rng.Uniform(-25, 25);
    EllipsePath(cr, x, -len * 0.5 + 0.1, 0.2, len * 0.6, tilt);
    Paint(cr, rng.Below(2) ? Hex(0x5fbf46) : Hex(0x7ad35a));
  }
}

// The saucer with its glass dome, its pilot and a ring of lights.
void Saucer(cairo_t* cr) {
  EllipsePath(cr, 0, 0.15, 1.4, 0.5);
  Paint(cr, Hex(0x6a70a0));
  cairo_arc(cr, 0, 1.3, 2.2, 0, kPi);
  cairo_close_path(cr);
  Paint(cr, Hex(0xaeeaff), 0.75);
  // Our spaceman's little green friend waves from the dome.
  cairo_arc(cr, 0.3, 2.0, 0.55, 0, 2 * kPi);
  Paint(cr, Hex(0x9be36a));
  for (double x : {0.1, 0.55}) Eye(cr, x, 2.1, 0.12, 0.17, 0.2, 0);
  cairo_arc(cr, -1.0, 2.9, 0.7, 0.65 * kPi, 0.95 * kPi);
  SetColor(cr, {1, 1, 1}, 0.8);
  cairo_set_line_width(cr, 0.18);
  cairo_stroke(cr);
  EllipsePath(cr, 0, 0.95, 4.8, 0.95);
  Paint(cr, Hex(0xd0d4ea));
  EllipsePath(cr, 0, 1.25, 4.2, 0.35);
  SetColor(cr, Hex(0xffffff), 0.35);
  cairo_fill(cr);
  const Rgb lights[3] = {Hex(0xff5a6a), Hex(0xffe14a), Hex(0x5ae0ff)};
  for (int i = 0; i < 7; ++i) {
    cairo_arc(cr, -3.6 + 1.2 * i, 0.65, 0.2, 0, 2 * kPi);
    Paint(cr, lights[i % 3]);
  }
}

}  // namespace

Frames BlockPictures() {
  return {Block({Hex(0xa86a3a), Hex(0x5fcf4a), Hex(0xff6f8f), Hang::Roots, 3}),
          Block({Hex(0x8fb8e8), Hex(0xf4fbff), Hex(0xbfe8ff), Hang::Icicles, 4}),
          Block({Hex(0xd8709a), Hex(0xffd0e6), Hex(0xffef7a), Hang::Drips, 5}),
          Block({Hex(0x8a8aa0), Hex(0x74c04a), Hex(0xfff07a), Hang::Moss, 6})};
}

Bytes SunPicture() {
  Picture pic(10.24, 10.24, kItemPpu);
  cairo_t* cr = pic.Cr();
  cairo_arc(cr, 0, 0, 5, 0, 2 * kPi);
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 2, 0, 0, 5);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.4, 0.6);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0);
  cairo_set_source(cr, glow);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  SunRays(cr);
  SunFace(cr);
  return pic.Png();
}

// The menu's cloud dozes beside the sun.
Bytes MenuCloudPicture() {
  Picture pic(20.48, 10.24, kScreenPpu);
  cairo_t* cr = pic.Cr();
  CloudPuffs(cr, 15, 7, 7);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.16);
  for (double x : {-1.3, 1.3}) {
    cairo_arc_negative(cr, x, 0.1, 0.45, -0.15 * kPi, -0.85 * kPi);
    cairo_stroke(cr);
  }
  cairo_arc_negative(cr, 0, -0.5, 0.5, -0.2 * kPi, -0.8 * kPi);
  cairo_stroke(cr);
  for (double x : {-2.3, 2.3}) {
    EllipsePath(cr, x, -0.5, 0.5, 0.28);
    SetColor(cr, Hex(0xff9ab0), 0.6);
    cairo_fill(cr);
  }
  return pic.Png();
}

Bytes CloudPicture(int kind) {
  Picture pic(24, 8, kScreenPpu);
  CloudPuffs(pic.Cr(), 24, 8, 100 + kind);
  return pic.Png();
}

// Vines hanging from the top left of the menu scene; only the lower half of the picture shows.
// The long ones keep to the sides so the sun's face behind stays in view.
Bytes MenuDecoration() {
  Picture pic(6, 12, kItemPpu);
  cairo_t* cr = pic.Cr();
  Rng rng(9);
  const double xs[5] = {-2.6, -1.95, -0.5, 1.7, 2.4};
  const double bottoms[5] = {-4.6, -2.9, -1.2, -2.2, -3.8};
  for (int i = 0; i < 5; ++i) Vine(cr, rng, xs[i], bottoms[i]);
  LeafFringe(cr, rng);
  return pic.Png();
}

// The ship parks at (-11, -6), hovering over the first platform (whose top is 3.8 units below
// and which spans x from -1.75 to 3.75 around it); a soft beam of light reaches down to it, and
// the hero walks out of the beam at x = -10 from under the saucer.
Bytes UfoPicture() {
  Picture pic(10.24, 10.24, kItemPpu);
  cairo_t* cr = pic.Cr();
  cairo_move_to(cr, -0.9, 0.2);
  cairo_line_to(cr, 0.9, 0.2);
  cairo_line_to(cr, 2.4, -3.75);
  cairo_line_to(cr, -1.4, -3.75);
  cairo_close_path(cr);
  cairo_pattern_t* beam = cairo_pattern_create_linear(0, 0.2, 0, -3.8);
  cairo_pattern_add_color_stop_rgba(beam, 0, 1, 1, 0.75, 0.55);
  cairo_pattern_add_color_stop_rgba(beam, 1, 1, 1, 0.75, 0.12);
  cairo_set_source(cr, beam);
  cairo_fill(cr);
  cairo_pattern_destroy(beam);
  EllipsePath(cr, 0.5, -3.75, 1.9, 0.18);
  SetColor(cr, {1, 1, 0.8}, 0.35);
  cairo_fill(cr);
  Saucer(cr);
  return pic.Png();
}
