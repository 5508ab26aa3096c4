/*
 * Builds Cairo paths for simple shapes and paints them in the coordinates Picture sets up: origin
 * in the centre, y pointing up. The path functions only add to the current path, and the painting
 * functions consume it, so a shape is built first and painted next. Outline widths are given in
 * pixels and converted by Px under the current transform. KeepAlphaChannel and Dissolve instead
 * edit the premultiplied pixels directly, which is why they flush the surface first and mark it
 * dirty afterwards.
 */
#include "art/Draw.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) {
  return deg * kPi / 180;
}
}  // namespace

// 0xff4f7a, for example, gives r = 1, g = 79 / 255 and b = 122 / 255.
Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0};
}

// A t of 0 gives a and 1 gives b; t is not clamped, so values outside that range overshoot.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// An xorshift step followed by a multiplication, of which the better mixed upper half is returned.
// The state must not be zero, because zero would stay zero for good.
uint32_t Rng::Next() {
  FState ^= FState >> 12;
  FState ^= FState << 25;
  FState ^= FState >> 27;
  return static_cast<uint32_t>((FState * 0x2545F4914F6CDD1Dull) >> 32);
}

double Rng::Uniform(double lo, double hi) {
  // Dividing by 2 to the 32nd keeps the fraction below 1. Each call uses up exactly one Next, so
  // the number of calls is part of a picture's recipe.
  return lo + (hi - lo) * (Next() / 4294967296.0);
}

// The size is rounded to whole pixels and the scale is then worked out from the rounded size, so
// wUnits x hUnits fills the canvas exactly.
Picture::Picture(double wUnits, double hUnits, double ppu)
    : FCanvas(static_cast<int>(std::lround(wUnits * ppu)), static_cast<int>(std::lround(hUnits * ppu))) {
  cairo_t* cr = FCanvas.Cr();
  // The translation is in pixels, so it must precede the scale, whose negative y factor turns the
  // axis upward.
  cairo_translate(cr, FCanvas.Width() / 2.0, FCanvas.Height() / 2.0);
  cairo_scale(cr, FCanvas.Width() / wUnits, -FCanvas.Height() / hUnits);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Cairo's PNG writer leaves out the alpha channel when a picture is fully opaque, so the first
// pixel is made slightly transparent. Its channels shrink as well, because premultiplied colour
// may not exceed alpha: 255 becomes 254.
void Picture::KeepAlphaChannel() {
  cairo_surface_t* s = FCanvas.Surface();
  cairo_surface_flush(s);
  auto* pixel = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  // Premultiplied: scale the colour channels with the alpha.
  const uint32_t p = *pixel;
  auto scaled = [&](int shift) { return (((p >> shift) & 0xff) * 254 / 255) << shift; };
  *pixel = 254u << 24 | scaled(16) | scaled(8) | scaled(0);
  cairo_surface_mark_dirty(s);
}

void SetColor(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The distance is measured with hypot because a rotated context spreads it over both axes. At 50
// pixels per unit, 2 pixels give 0.04.
double Px(cairo_t* cr, double pixels) {
  double dx = pixels, dy = 0;
  cairo_device_to_user_distance(cr, &dx, &dy);
  return std::hypot(dx, dy);
}

// The scale is undone before anyone strokes the path, so the outline keeps an even width around
// the ellipse. Neither radius may be zero, which would put the context into an error state.
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, Rad(angleDeg));
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Limits the radius to half the shorter side: a 4 x 1 box asked for 2 gets 0.5 and rounded ends.
  r = std::min({r, w / 2, h / 2});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

void PolygonPath(cairo_t* cr, const std::vector<Point>& pts) {
  cairo_new_sub_path(cr);
  for (const Point& p : pts) cairo_line_to(cr, p.x, p.y);
  cairo_close_path(cr);
}

// Draws a closed, smooth curve through all the points by turning Catmull-Rom segments into
// Béziers, with control points a sixth of the neighbours' distance away. Indices wrap around so
// the seam is smooth too, and adding n before subtracting 1 avoids unsigned underflow at i = 0.
// The list must not be empty.
void BlobPath(cairo_t* cr, const std::vector<Point>& pts) {
  const size_t n = pts.size();
  cairo_new_sub_path(cr);
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 0; i < n; ++i) {
    const Point& p0 = pts[(i + n - 1) % n];
    const Point& p1 = pts[i];
    const Point& p2 = pts[(i + 1) % n];
    const Point& p3 = pts[(i + 2) % n];
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

// Tips and notches alternate, with the first tip at angleDeg: five points give ten corners 36
// degrees apart.
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double angleDeg) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < 2 * points; ++i) {
    const double a = Rad(angleDeg) + i * kPi / points;
    const double r = (i % 2 == 0) ? rOuter : rInner;
    cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

static void Outline(cairo_t* cr) {
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, kOutlinePixels));
  cairo_stroke(cr);
}

void Paint(cairo_t* cr, Rgb base, double alpha) {
  double x0, y0, x1, y1;
  cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
  const double w = x1 - x0, h = y1 - y0;
  // The light sits at the upper left of the shape's bounding box. A 2 x 1 box has it at 0.7, 0.68
  // with a radius of 1.9, so the darkest tone is reached far from the light.
  const double cx = x0 + w * 0.35, cy = y0 + h * 0.68;
  const double r = std::max(w, h) * 0.95;
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  const Rgb hi = Lighter(base, 0.45), lo = Darker(base, 0.3);
  cairo_pattern_add_color_stop_rgba(pat, 0, hi.r, hi.g, hi.b, alpha);
  cairo_pattern_add_color_stop_rgba(pat, 0.45, base.r, base.g, base.b, alpha);
  cairo_pattern_add_color_stop_rgba(pat, 1, lo.r, lo.g, lo.b, alpha);
  cairo_set_source(cr, pat);
  // The path is preserved because the outline strokes the same one. The pattern can be released
  // right away, since the context holds its own reference.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(pat);
  Outline(cr);
}

void PaintFlat(cairo_t* cr, Rgb base, double alpha) {
  SetColor(cr, base, alpha);
  cairo_fill_preserve(cr);
  Outline(cr);
}

// The top colour sits at y0 and the bottom colour at y1. Beyond them the end colours continue, so
// a hill crest above y0 is still painted.
void FillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1) {
  cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(pat, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(pat, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, pat);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
}

// The ink is stroked first and wider by one outline on each side, so the colour on top leaves an
// even border.
static void StrokeLimb(cairo_t* cr, double width, Rgb c) {
  SetColor(cr, kInk);
  cairo_set_line_width(cr, width + 2 * Px(cr, kOutlinePixels));
  cairo_stroke_preserve(cr);
  SetColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  // A lighter streak along the limb gives it roundness.
  const Rgb hi = Lighter(c, 0.35);
  cairo_save(cr);
  cairo_translate(cr, -width * 0.15, width * 0.15);
  SetColor(cr, hi, 0.8);
  cairo_set_line_width(cr, width * 0.35);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

void Limb(cairo_t* cr, Point a, Point b, double width, Rgb c) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  StrokeLimb(cr, width, c);
}

// Both segments form one path, so no outline crosses the joint at b.
void Limb2(cairo_t* cr, Point a, Point b, Point c, double width, Rgb col) {
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_line_to(cr, c.x, c.y);
  StrokeLimb(cr, width, col);
}

void Eye(cairo_t* cr, double cx, double cy, double rx, double ry, double lookX, double lookY) {
  EllipsePath(cr, cx, cy, rx, ry);
  PaintFlat(cr, {1, 1, 1});
  // Looking fully along one axis moves the pupil by 0.3 of the radius; with its own 0.64 it
  // reaches 0.94 and stays within the white.
  const double px = cx + lookX * rx * 0.3, py = cy + lookY * ry * 0.3;
  EllipsePath(cr, px, py, rx * 0.64, ry * 0.64);
  SetColor(cr, kInk);
  cairo_fill(cr);
  EllipsePath(cr, px - rx * 0.15, py + ry * 0.25, rx * 0.24, ry * 0.24);
  SetColor(cr, {1, 1, 1});
  cairo_fill(cr);
}

void Glint(cairo_t* cr, double cx, double cy, double r, double alpha) {
  StarPath(cr, cx, cy, r, r * 0.22, 4);
  SetColor(cr, {1, 1, 1}, alpha);
  cairo_fill(cr);
  // The round core covers the inner corners of the star, which lie at 0.22 of r.
  cairo_arc(cr, cx, cy, r * 0.25, 0, 2 * kPi);
  cairo_fill(cr);
}

// An angle of 0 hangs straight down and positive angles swing towards +x: length 2 at 90 degrees
// ends 2 to the right of p.
Point Swing(Point p, double len, double angleDeg) {
  return {p.x + len * std::sin(Rad(angleDeg)), p.y - len * std::cos(Rad(angleDeg))};
}

void Dissolve(Canvas& canvas, double amount, uint64_t seed) {
  if (amount <= 0) return;
  cairo_surface_t* s = canvas.Surface();
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int grain = std::max(2, canvas.Width() / 48);
  // The extra cell covers a partial last column: a width of 256 has grain 5 and 52 cells, and
  // pixel 255 falls in cell 51.
  const int cellsX = canvas.Width() / grain + 1;
  Rng rng(seed);
  std::vector<double> cell(static_cast<size_t>(cellsX) * (canvas.Height() / grain + 1));
  // Cell values depend only on the seed and the canvas size, so with the same seed a larger amount
  // clears the same cells and more. An amount of 1 clears everything.
  for (double& v : cell) v = rng.Uniform(0, 1);
  const double fade = 1 - amount * 0.6;
  const double pale = amount * 0.7;
  for (int y = 0; y < canvas.Height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < canvas.Width(); ++x) {
      const uint32_t p = row[x];
      const double a = (p >> 24) / 255.0;
      if (a == 0) continue;
      if (cell[(y / grain) * cellsX + x / grain] < amount) {
        row[x] = 0;
        continue;
      }
      // Premultiplied channels: blend toward white of the same alpha, then scale everything.
      auto channel = [&](int shift) {
        const double c = ((p >> shift) & 0xff) / 255.0;
        // The pixel's own alpha stands for white here. At amount 0.5 an opaque black channel
        // becomes (0 + 0.35) * 0.7 = 0.245, stored as 62. Alpha gets the same fade, so colour does
        // not rise above it.
        return (c + (a - c) * pale) * fade;
      };
      const auto to8 = [](double v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      };
      row[x] = to8(a * fade) << 24 | to8(channel(16)) << 16 | to8(channel(8)) << 8 | to8(channel(0));
    }
  }
  cairo_surface_mark_dirty(s);
}
