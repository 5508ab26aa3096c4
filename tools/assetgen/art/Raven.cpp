// The raven that brings the special bonuses, and the parcel it carries. Six wing beats per facing;
// the parcel tumbles through seven pictures as it falls.
#include <cmath>

#include "art/ArtParts.h"
#include "art/Draw.h"
#include "art/Figures.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const Rgb kFeather = Hex(0x3a3f6a), kBeak = Hex(0xffa52a);

// A wing pointing along +y from the shoulder, turned by angleDeg (0 up, 180 down, toward the back).
void Wing(cairo_t* cr, Point shoulder, double angleDeg, double reach, Rgb c) {
  cairo_save(cr);
  cairo_translate(cr, shoulder.x, shoulder.y);
  cairo_rotate(cr, angleDeg * kPi / 180);
  cairo_scale(cr, 1, reach);
  BlobPath(cr, {{0.25, 0},
                {0.3, 0.6},
                {0.15, 1.3},
                {-0.05, 1.55},
                {-0.2, 1.3},
                {-0.35, 1.15},
                {-0.45, 0.9},
                {-0.55, 0.65},
                {-0.3, 0.1}});
  cairo_restore(cr);
  Paint(cr, c);
}

void DrawRaven(cairo_t* cr, int frame) {
  const double t = 2 * kPi * (frame - 1) / 6;
  const double wing = 25 + 65 * (1 - std::cos(t));  // 25 up .. 155 down
  const double reach = 0.75 + 0.25 * std::abs(std::cos(t));
  const double bob = -0.08 * std::sin(t);
  cairo_translate(cr, 0, bob);
  Wing(cr, {-0.05, 0.25}, wing - 15, reach * 0.85, Darker(kFeather, 0.3));
  // Tail fan.
  PolygonPath(cr, {{-0.6, 0.05}, {-1.45, 0.35}, {-1.55, 0.0}, {-1.45, -0.3}, {-0.6, -0.15}});
  Paint(cr, Darker(kFeather, 0.1));
  EllipsePath(cr, -0.05, 0, 0.78, 0.45, 8);
  Paint(cr, kFeather);
  for (double x : {-0.05, 0.15}) Limb(cr, {x, -0.35}, {x - 0.1, -0.6}, 0.06, kBeak);
  cairo_arc(cr, 0.68, 0.3, 0.36, 0, 2 * kPi);
  Paint(cr, kFeather);
  PolygonPath(cr, {{0.92, 0.42}, {1.42, 0.22}, {0.94, 0.12}});
  Paint(cr, kBeak);
  Eye(cr, 0.78, 0.42, 0.12, 0.14, 0.7, 0);
  // A little brow makes him look busy.
  cairo_move_to(cr, 0.63, 0.6);
  cairo_line_to(cr, 0.9, 0.54);
  SetColor(cr, kInk);
  cairo_set_line_width(cr, 0.06);
  cairo_stroke(cr);
  Wing(cr, {0.05, 0.2}, wing, reach, kFeather);
}

void DrawParcel(cairo_t* cr, int frame) {
  cairo_rotate(cr, -(frame - 1) * 2 * kPi / 7);
  RoundRectPath(cr, -0.36, -0.3, 0.72, 0.6, 0.06);
  Paint(cr, Hex(0xc98a4a));
  cairo_rectangle(cr, -0.07, -0.3, 0.14, 0.6);
  PaintFlat(cr, Hex(0xe8413a));
  cairo_rectangle(cr, -0.36, -0.05, 0.72, 0.1);
  PaintFlat(cr, Hex(0xe8413a));
  for (int s : {-1, 1}) {
    EllipsePath(cr, s * 0.14, 0.38, 0.15, 0.09, s * 25);
    Paint(cr, Hex(0xff5a5a));
  }
  cairo_arc(cr, 0, 0.33, 0.06, 0, 2 * kPi);
  Paint(cr, Hex(0xff5a5a));
}

}  // namespace

Frames RavenFrames() {
  return FacingPack(
      5.12, kCharacterPpu, {{Act::Fly, 6}}, [](cairo_t* cr, Act, int frame, int) { DrawRaven(cr, frame); },
      6);
}

Frames ParcelFrames() {
  Frames f;
  for (int frame = 1; frame <= 7; ++frame) {
    Picture pic(2.56, 2.56, kItemPpu);
    DrawParcel(pic.Cr(), frame);
    f.push_back(pic.Png());
  }
  return f;
}
