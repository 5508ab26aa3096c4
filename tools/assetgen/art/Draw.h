// Drawing helpers shared by the art generators: colours, a seeded random generator, pictures laid
// out in world units, outlined and softly shaded shapes, and the dissolve used by fading figures.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "Canvas.h"

struct Rgb {
  double r, g, b;
};

// 0xRRGGBB.
Rgb Hex(uint32_t rgb);
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighter(Rgb c, double t) {
  return Mix(c, {1, 1, 1}, t);
}
inline Rgb Darker(Rgb c, double t) {
  return Mix(c, {0, 0, 0}, t);
}

// The dark purple-brown outline every figure of the game wears.
inline const Rgb kInk = {0x2b / 255.0, 0x1d / 255.0, 0x3a / 255.0};
// Outline width in picture pixels, whatever the picture's resolution.
constexpr double kOutlinePixels = 2.6;

// Pixels per world unit: items at twice their 800 x 600 size; the animated characters (over 250
// frames) a little above their on-screen size and the level backdrops (a 41-unit square of which
// 32 x 24 show) a little below it, to keep the decoded set small; other full-screen pictures at
// their on-screen size.
constexpr double kItemPpu = 50;
constexpr double kCharacterPpu = 32;
constexpr double kScreenPpu = 25;
constexpr double kBackdropPpu = 20;

// Small deterministic generator (xorshift64*), so every run draws the same pictures.
class Rng {
 public:
  explicit Rng(uint64_t seed) : FState(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t Next();
  double Uniform(double lo, double hi);
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint64_t FState;
};

struct Point {
  double x, y;
};

// A picture of w x h world units: the origin is the picture's centre (the sprite's location), y
// points up, one unit is ppu pixels.
class Picture {
 public:
  Picture(double wUnits, double hUnits, double ppu);
  cairo_t* Cr() const { return FCanvas.Cr(); }
  Canvas& Raw() { return FCanvas; }
  Bytes Png() const { return FCanvas.Png(); }
  // Cairo stores a fully opaque picture without an alpha channel, while every picture of the game
  // carries one: this leaves the top-left pixel a hair translucent so the channel is kept.
  void KeepAlphaChannel();

 private:
  Canvas FCanvas;
};

void SetColor(cairo_t* cr, Rgb c, double alpha = 1);
// Line width in user units that is `pixels` wide on the picture.
double Px(cairo_t* cr, double pixels);

// Paths (they only build the path).
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry, double angleDeg = 0);
void RoundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void PolygonPath(cairo_t* cr, const std::vector<Point>& pts);
// A smooth closed curve through the points (Catmull-Rom turned into Bezier segments).
void BlobPath(cairo_t* cr, const std::vector<Point>& pts);
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points,
              double angleDeg = 90);

// Fills the current path with a soft radial shade of `base` lit from the upper left, then strokes
// it with the ink outline; the path is consumed.
void Paint(cairo_t* cr, Rgb base, double alpha = 1);
// The same with a flat fill.
void PaintFlat(cairo_t* cr, Rgb base, double alpha = 1);
// Fills the current path with a vertical gradient from top to bottom colour; the path is consumed.
void FillVertical(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1);

// A limb from a to b of the given width: an outlined round-capped stroke.
void Limb(cairo_t* cr, Point a, Point b, double width, Rgb c);
// A limb through three points (shoulder, elbow, hand).
void Limb2(cairo_t* cr, Point a, Point b, Point c, double width, Rgb col);
// A cartoon eye: white, pupil looking toward (lookX, lookY) in -1..1, and a highlight.
void Eye(cairo_t* cr, double cx, double cy, double rx, double ry, double lookX, double lookY);
// A small white four-pointed glint.
void Glint(cairo_t* cr, double cx, double cy, double r, double alpha = 1);

// Point at distance len from p in direction angleDeg measured from straight down, positive
// toward +x (the way a figure's limbs swing).
Point Swing(Point p, double len, double angleDeg);

// Dissolves the picture: `amount` 0 keeps it, 1 removes it. Pixels vanish in a seeded grainy
// pattern while the rest turns pale and transparent.
void Dissolve(Canvas& canvas, double amount, uint64_t seed);
