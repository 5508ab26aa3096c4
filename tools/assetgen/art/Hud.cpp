// The status strip along the top of the screen and what sits on it, and the mouse pointer.
#include <algorithm>
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kIconUnits = 2.0;  // sprites of scale 1.25

// The glass bulbs of the hourglass: upper when top is true.
void BulbPath(cairo_t* cr, bool top) {
  const double s = top ? 1 : -1;
  cairo_move_to(cr, -0.42, s * 0.66);
  cairo_curve_to(cr, -0.42, s * 0.3, -0.1, s * 0.12, -0.05, 0);
  cairo_line_to(cr, 0.05, 0);
  cairo_curve_to(cr, 0.1, s * 0.12, 0.42, s * 0.3, 0.42, s * 0.66);
  cairo_close_path(cr);
}

// n is the game's frame number: 7 full, 1 almost run out.
Bytes SandclockFrame(int n) {
  Picture pic(kIconUnits, kIconUnits, kItemPpu);
  cairo_t* cr = pic.Cr();
  const double upper = (n - 0.5) / 7;
  const Rgb sand = Hex(0xffc94a);
  for (bool top : {true, false}) {
    BulbPath(cr, top);
    SetColor(cr, Hex(0xdff6ff), 0.75);
    cairo_fill(cr);
    cairo_save(cr);
    BulbPath(cr, top);
    cairo_clip(cr);
    // Sand fills the upper bulb from its neck, the lower one from its floor.
    const double h = top ? 0.66 * std::sqrt(upper) : 0.62 * (1 - upper);
    if (top)
      cairo_rectangle(cr, -0.5, 0, 1, h);
    else {
      cairo_move_to(cr, -0.5, -0.66);
      cairo_line_to(cr, 0.5, -0.66);
      cairo_line_to(cr, 0.5, -0.66 + h * 0.7);
      cairo_line_to(cr, 0, -0.66 + h * 1.2);
      cairo_line_to(cr, -0.5, -0.66 + h * 0.7);
      cairo_close_path(cr);
    }
    Paint(cr, sand);
    cairo_restore(cr);
    BulbPath(cr, top);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, Px(cr, kOutlinePixels));
    cairo_stroke(cr);
  }
  if (n > 1) {
    cairo_rectangle(cr, -0.025, -0.62, 0.05, 0.62);
    SetColor(cr, sand);
    cairo_fill(cr);
  }
  for (double y : {0.72, -0.72}) {
    RoundRectPath(cr, -0.6, y - 0.1, 1.2, 0.2, 0.08);
    Paint(cr, Hex(0xa0602a));
  }
  for (double x : {-0.5, 0.5}) {
    cairo_rectangle(cr, x - 0.04, -0.64, 0.08, 1.28);
    Paint(cr, Hex(0x8a4f22));
  }
  cairo_arc(cr, -0.22, 0.45, 0.08, 0, 2 * kPi);
  SetColor(cr, {1, 1, 1}, 0.7);
  cairo_fill(cr);
  return pic.Png();
}

// The spaceman's helmeted head, bright for a life and greyed out for the spare icon, centred on
// the origin within a radius of 0.7.
void DrawHead(cairo_t* cr, bool alive) {
  const Rgb skin = alive ? Hex(0x9be36a) : Hex(0xb8b8c4);
  EllipsePath(cr, 0, -0.55, 0.5, 0.16);
  Paint(cr, alive ? Hex(0xa7aec8) : Hex(0x9a9aa8));
  cairo_arc(cr, 0, 0.02, 0.52, 0, 2 * kPi);
  Paint(cr, skin);
  for (double x : {-0.17, 0.17}) Eye(cr, x, 0.12, 0.1, 0.15, 0, -0.2);
  cairo_arc_negative(cr, 0, -0.1, 0.16, -0.2 * kPi, -0.8 * kPi);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.05);
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0.02, 0.68, 0, 2 * kPi);
  SetColor(cr, Hex(0xbfefff), 0.25);
  cairo_fill_preserve(cr);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, kOutlinePixels));
  cairo_stroke(cr);
  cairo_arc(cr, 0, 0.02, 0.55, 0.6 * kPi, 0.95 * kPi);
  SetColor(cr, {1, 1, 1}, 0.85);
  cairo_set_line_width(cr, 0.08);
  cairo_stroke(cr);
}

Bytes LifeIcon(bool alive) {
  Picture pic(kIconUnits, kIconUnits, kItemPpu);
  DrawHead(pic.Cr(), alive);
  return pic.Png();
}

// A recessed slot on the strip where the game prints a number.
void Slot(cairo_t* cr, double x0, double x1) {
  RoundRectPath(cr, x0, -1.78, x1 - x0, 1.6, 0.5);
  FillVertical(cr, Hex(0x2a2550), Hex(0x4b4390), -0.2, -1.8);
  RoundRectPath(cr, x0, -1.78, x1 - x0, 1.6, 0.5);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, kOutlinePixels));
  cairo_stroke(cr);
}

void Flag(cairo_t* cr, double x, double y) {
  Limb(cr, {x - 0.3, y - 0.6}, {x - 0.3, y + 0.55}, 0.08, Hex(0x8a5a2a));
  cairo_move_to(cr, x - 0.3, y + 0.55);
  cairo_curve_to(cr, x, y + 0.7, x + 0.2, y + 0.3, x + 0.5, y + 0.45);
  cairo_line_to(cr, x + 0.5, y - 0.05);
  cairo_curve_to(cr, x + 0.2, y - 0.2, x, y + 0.2, x - 0.3, y + 0.05);
  cairo_close_path(cr);
  Paint(cr, Hex(0xe8413a));
}

void Gem(cairo_t* cr, double x, double y) {
  PolygonPath(cr, {{x - 0.45, y + 0.15},
                   {x - 0.25, y + 0.42},
                   {x + 0.25, y + 0.42},
                   {x + 0.45, y + 0.15},
                   {x, y - 0.45}});
  Paint(cr, Hex(0x4fd3f5));
  Glint(cr, x - 0.15, y + 0.22, 0.18);
}

}  // namespace

Frames SandclockFrames() {
  Frames f;
  for (int n = 1; n <= 7; ++n) f.push_back(SandclockFrame(n));
  return f;
}

namespace {

// The desktop's icon of the game: the spaceman's head against a starry night sky with a diamond,
// drawn in a square of kIconUnits centred on the origin, y upward.
void DrawAppIcon(cairo_t* cr) {
  RoundRectPath(cr, -0.94, -0.94, 1.88, 1.88, 0.36);
  FillVertical(cr, Hex(0x2a2f7a), Hex(0x6a4fb0), 0.94, -0.94);
  RoundRectPath(cr, -0.94, -0.94, 1.88, 1.88, 0.36);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, kOutlinePixels));
  cairo_stroke(cr);
  for (Point star : {Point{-0.62, 0.6}, Point{0.58, 0.68}, Point{0.7, -0.1}, Point{-0.7, -0.2}}) {
    StarPath(cr, star.x, star.y, 0.08, 0.035, 5);
    SetColor(cr, Hex(0xfff3a8));
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_translate(cr, -0.08, 0.08);
  cairo_scale(cr, 1.1, 1.1);
  DrawHead(cr, true);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_translate(cr, 0.6, -0.6);
  cairo_scale(cr, 0.6, 0.6);
  Gem(cr, 0, 0);
  cairo_restore(cr);
}

}  // namespace

// Below 48 pixels the outlines, as wide in pixels as on the large icons, would fill the picture:
// the small icons are the 48-pixel drawing scaled down.
Bytes AppIcon(int pixels) {
  constexpr int kDrawnFrom = 48;
  Picture drawn(kIconUnits, kIconUnits, std::max(pixels, kDrawnFrom) / kIconUnits);
  DrawAppIcon(drawn.Cr());
  if (pixels >= kDrawnFrom) return drawn.Png();
  Picture small(kIconUnits, kIconUnits, pixels / kIconUnits);
  cairo_t* cr = small.Cr();
  cairo_identity_matrix(cr);
  cairo_scale(cr, double(pixels) / kDrawnFrom, double(pixels) / kDrawnFrom);
  cairo_set_source_surface(cr, cairo_get_target(drawn.Cr()), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
  cairo_paint(cr);
  return small.Png();
}

// The same drawing as vector paths, on a page of 256 x 256 (the outlines as wide as on the
// 256-pixel picture).
Bytes AppIconSvg() {
  constexpr int kPage = 256;
  return SvgDrawing(kPage, kPage, [](cairo_t* cr) {
    cairo_translate(cr, kPage / 2.0, kPage / 2.0);
    cairo_scale(cr, kPage / kIconUnits, -kPage / kIconUnits);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    DrawAppIcon(cr);
  });
}

Frames InterfaceIcons() {
  return {LifeIcon(false), LifeIcon(true)};
}

// The strip is 32 x 4 units centred at y = 11.8, so only its lower 2.2 units show on screen;
// numbers are printed at x = -8 and x = 3, lives and the hourglass sit from x = 8 rightward.
Bytes PanelPicture() {
  Picture pic(32, 4, kItemPpu);
  cairo_t* cr = pic.Cr();
  RoundRectPath(cr, -15.85, -1.95, 31.7, 4.5, 0.8);
  FillVertical(cr, Hex(0x8fd0ff), Hex(0x3c6fd0), 0.2, -1.95);
  RoundRectPath(cr, -15.85, -1.95, 31.7, 4.5, 0.8);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, Px(cr, 3));
  cairo_stroke(cr);
  cairo_move_to(cr, -15.3, -0.05);
  cairo_line_to(cr, 15.3, -0.05);
  SetColor(cr, {1, 1, 1}, 0.45);
  cairo_set_line_width(cr, 0.1);
  cairo_stroke(cr);
  Slot(cr, -8.6, -3.6);
  Slot(cr, 2.4, 7.6);
  RoundRectPath(cr, 8.0, -1.85, 7.45, 1.75, 0.6);
  SetColor(cr, Hex(0x2a2550), 0.35);
  cairo_fill(cr);
  Flag(cr, -9.6, -0.95);
  Gem(cr, 1.4, -0.95);
  for (double x : {-15.0, -14.3}) {
    cairo_arc(cr, x, -0.95, 0.16, 0, 2 * kPi);
    Paint(cr, Hex(0xffe14a));
  }
  return pic.Png();
}

// The pointer's tip is at the picture's centre, where the game puts the pointer position.
Bytes CursorPicture() {
  Picture pic(1.6, 1.6, kItemPpu);
  cairo_t* cr = pic.Cr();
  PolygonPath(cr,
              {{0, 0}, {0, -0.64}, {0.15, -0.5}, {0.27, -0.74}, {0.39, -0.68}, {0.27, -0.45}, {0.47, -0.45}});
  Paint(cr, Hex(0xfff1a0));
  return pic.Png();
}
